/*
 * Builds two labelled number fields over one calculator session and hides whichever the session
 * does not ask for. An edit goes from the bound field to the session's typeDrugAmount or
 * typeSolvent, which answers with an Edit, and then to the caller's callback. The session is held
 * by reference and must outlive this widget.
 */
#include "ui/calc/amountfieldsrow.h"

#include "core/dose/calculatorsession.h"
#include "ui/calc/numberfieldline.h"
#include "ui/kit/style.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// A labelled field whose edits go through `type`, with the line that says why one was refused.
QWidget* amountField(const QString& label, const QString& objectName, QLineEdit*& field,
                     std::function<dose::NumberField::Edit(const QString&)> type,
                     std::function<void(const dose::NumberField::Edit&)> after) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::xxs);
    auto* caption = new QLabel(label);
    caption->setObjectName(objectName + QStringLiteral("Caption"));
    // Written through the reference, so the caller's member points at the field once this returns;
    // the box's layout gives the field its parent.
    field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    field->setToolTip(label);
    // An amount in ml with up to two decimals, read as on the all-drugs cards.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLabel* line = makeRefusalLine(field);
    bindNumberField(field, line, std::move(type), std::move(after));
    column->addWidget(caption);
    column->addWidget(field);
    column->addWidget(line);
    return box;
}

} // namespace

CalcAmountFields::CalcAmountFields(dose::CalculatorSession& session, std::function<void()> edited,
                                   QWidget* parent)
    : QWidget(parent)
    , _session(session) {
    setObjectName(QStringLiteral("amountFields"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::l);
    // Each field gets its own copy of this lambda. Calling an empty std::function throws, hence
    // the test.
    const auto after = [edited = std::move(edited)](const dose::NumberField::Edit&) {
        if (edited)
            edited();
    };
    _drugAmountBox = amountField(
        QStringLiteral("Enter amount of drug added to the solvent in ml"), QStringLiteral("drugAmountField"),
        _drugAmount, [this](const QString& t) { return _session.typeDrugAmount(t); }, after);
    _solventBox = amountField(
        QStringLiteral("Enter Solvent amount in ml"), QStringLiteral("solventField"), _solvent,
        [this](const QString& t) { return _session.typeSolvent(t); }, after);
    column->addWidget(_drugAmountBox);
    column->addWidget(_solventBox);
    // Needs both boxes to exist, since refresh() uses them unchecked.
    refresh();
}

CalcAmountFields::~CalcAmountFields() = default;

// Call again when the session's record changes: nothing here listens for that. Hiding a box takes
// its caption and refusal line along and leaves the typed text in the field.
void CalcAmountFields::refresh() {
    const dose::AmountFields shown = _session.amountFields();
    _drugAmountBox->setVisible(shown.drugAmount);
    _solventBox->setVisible(shown.solvent);
}

} // namespace tolvanex
