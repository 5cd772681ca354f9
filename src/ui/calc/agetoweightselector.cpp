/*
 * Shows a dark dialog with two pickers and turns the chosen years and months into a weight through
 * dose::selectAge. accept() keeps the dialog open while that function finds no selection, and
 * otherwise passes weight, years and months to done() as a list. The result callback set in the
 * constructor unpacks the list and gives the caller a selection, or nullopt when the result is
 * invalid.
 */
#include "ui/calc/agetoweightselector.h"

#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// Fills the box with 0 to last inclusive and stores each number as item data, so the value is read
// from the data and not parsed from the label. Only 1 takes the singular: "0 years", "1 year", "2
// years".
QComboBox* picker(const QString& name, const QString& hint, int last, const char* one, const char* many) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setPlaceholderText(hint);
    for (int i = 0; i <= last; ++i)
        box->addItem(QString::number(i) + QLatin1Char(' ') + QLatin1String(i == 1 ? one : many), i);
    box->setCurrentIndex(-1); // neither picker has a value when the dialog opens
    return box;
}

// Keeps "nothing chosen" apart from a chosen 0, which currentData().toInt() alone would both
// report as 0.
std::optional<int> chosen(const QComboBox* box) {
    if (box->currentIndex() < 0)
        return std::nullopt;
    return box->currentData().toInt();
}

} // namespace

AgeSelectorDialog::AgeSelectorDialog(QWidget* anyWidgetInWindow, Done done)
    : FrostedDialog(anyWidgetInWindow)
    , _done(std::move(done)) {
    setObjectName(QStringLiteral("ageSelectorDialog"));
    // Dark glass whatever page lies behind, with white texts: dark theme text on the dimmed, blurred
    // page read at barely 1.2:1.
    setDarkGlass();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Spacing::panel, Spacing::panel, Spacing::panel, Spacing::m);
    column->setSpacing(Spacing::l);
    auto* title = new QLabel(QStringLiteral("Select Age"));
    title->setObjectName(QStringLiteral("ageSelectorTitle"));
    setVariant(title, Variant::onDark);
    setTextSize(title, TextSize::title, QFont::Bold);
    column->addWidget(title);

    auto* pickers = new QHBoxLayout;
    _years = picker(QStringLiteral("yearsPicker"), QStringLiteral("Years"), dose::kSelectorMaxYears, "year",
                    "years");
    _months = picker(QStringLiteral("monthsPicker"), QStringLiteral("Months"), dose::kSelectorMaxMonths,
                     "month", "months");
    pickers->addWidget(_years, 1);
    pickers->addWidget(_months, 1);
    column->addLayout(pickers);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    setVariant(cancel, Variant::onDark);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("buttonOK"));
    setVariant(ok, Variant::onDark);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    setDefaultButton(ok);

    setContent(content);
    setContentSize(PanelSize::pickerDialog);
    // _answered is set before the caller's function runs, so a second result, even one arriving
    // during that call, is ignored. An empty Done is accepted and simply never called.
    setResultCallback([this](const QVariant& result) {
        if (_answered || !_done)
            return;
        _answered = true;
        if (!result.isValid()) {
            _done(std::nullopt);
            return;
        }
        // The weight again from the age, exactly as the table gives it.
        const QVariantList v = result.toList();
        _done(dose::selectAge(v.value(1).toInt(), v.value(2).toInt()));
    });
}

AgeSelectorDialog::~AgeSelectorDialog() = default;

void AgeSelectorDialog::accept() {
    // Both pickers go in as optionals, so selectAge itself decides what a single chosen picker
    // means.
    const auto selection = dose::selectAge(chosen(_years), chosen(_months));
    if (!selection) {
        SnackBar::showMessage(this, QStringLiteral("Please select age"), 4000);
        return;
    }
    // The order matters: the result callback reads years at position 1 and months at position 2.
    done(QVariantList{selection->weight.toDouble(), selection->years, selection->months});
}

AgeSelectorDialog* showAgeSelectorDialog(QWidget* context, AgeSelectorDialog::Done done) {
    auto* dialog = new AgeSelectorDialog(context, std::move(done));
    dialog->open();
    return dialog;
}

} // namespace tolvanex
