#include "ui/calc/amountfieldsrow.h"

#include "core/dose/calculatorsession.h"
#include "ui/kit/style.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// A labelled field whose edits go through `type`, which returns the text the field keeps.
QWidget* amountField(const QString& label, const QString& objectName, QLineEdit*& field,
                     std::function<QString(const QString&)> type) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xxs);
    auto* caption = new QLabel(label);
    caption->setObjectName(objectName + QStringLiteral("Caption"));
    field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    field->setToolTip(label);
    // An amount in ml with up to two decimals; the session's filter keeps what it reads (a comma as the
    // point), as on the all-drugs cards.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit* f = field;
    QObject::connect(field, &QLineEdit::textEdited, field, [f, type = std::move(type)](const QString& text) {
        const QString kept = type(text);
        if (kept != text)
            f->setText(kept);
    });
    column->addWidget(caption);
    column->addWidget(field);
    return box;
}

} // namespace

CalcAmountFields::CalcAmountFields(dose::CalculatorSession& session, QWidget* parent)
    : QWidget(parent)
    , _session(session) {
    setObjectName(QStringLiteral("amountFields"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::l);
    _drugAmountBox = amountField(QStringLiteral("Enter amount of drug added to the solvent in ml"),
                                 QStringLiteral("drugAmountField"), _drugAmount,
                                 [this](const QString& t) { return _session.typeDrugAmount(t); });
    _solventBox = amountField(QStringLiteral("Enter Solvent amount in ml"), QStringLiteral("solventField"),
                              _solvent, [this](const QString& t) { return _session.typeSolvent(t); });
    column->addWidget(_drugAmountBox);
    column->addWidget(_solventBox);
    refresh();
}

CalcAmountFields::~CalcAmountFields() = default;

void CalcAmountFields::refresh() {
    const dose::AmountFields shown = _session.amountFields();
    _drugAmountBox->setVisible(shown.drugAmount);
    _solventBox->setVisible(shown.solvent);
}

} // namespace tolvanex
