/*
 * Builds a drug's dose calculator page and keeps its widgets in step with a CalculatorSession,
 * which holds the drug, the typed values, the loaded record and the result lines. Edits, button
 * presses and age selections go into the session first; _refresh then redraws the labels from it,
 * and _showFields writes back field texts that the session changed itself. The constructor needs
 * its order: the session before the body, the body before the first _refresh, the record's load
 * last. _dose has three ways on: a fresh page, an immediate finish, or an age dialog whose answer
 * finishes the step later.
 */
#include "ui/calc/singledrugcalculatorpage.h"

#include "core/dose/resultlines.h"
#include "ui/calc/agetoweightselector.h"
#include "ui/calc/amountfieldsrow.h"
#include "ui/calc/numberfieldline.h"
#include "ui/calc/scrollingcolumn.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/colours.h"
#include "ui/kit/glowingiconbutton.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr char kLoading[] = "Loading...";
// resultHtml paints Label spans amber and Warning spans yellow; other spans take OnDark::text.
const QColor kPageAmber = Named::yellow700;
const QColor kPageYellow = Named::yellow;

// Only an absent name gives the loading text. A name that is present but empty is shown as it is,
// so "Trade Name: " can stand with nothing after it.
QString shown(const std::optional<QString>& name) {
    return name ? *name : QString::fromLatin1(kLoading);
}

} // namespace

SingleDrugCalculatorPage::SingleDrugCalculatorPage(const dose::DoseFormSpec& spec, dose::SelectedDrug drug,
                                                   QWidget* parent)
    : Page(parent)
    , _session(std::make_unique<dose::CalculatorSession>(spec, std::move(drug))) {
    setObjectName(QString::fromLatin1(spec.pageClass));
    // The drug parameter was moved into the session above, so its name has to be read back from
    // there.
    setTitle(shown(_session->drug().lookupName));
    setBody(_buildBody());
    // Fills the labels before the load starts, so the page already shows the names and, where the
    // form asks for it, the progress indicator. It reads the widgets _buildBody made and must come
    // after it.
    _refresh();
    fetchDrugData();
}

SingleDrugCalculatorPage::~SingleDrugCalculatorPage() = default;

// Looks the form up in the dose-form table and gives nullptr when it has no row there. AllSyrup
// gets its own class, which fetches the same row and the chosen drug itself. The page comes back
// without a parent, so the caller has to place it or delete it.
SingleDrugCalculatorPage* SingleDrugCalculatorPage::forForm(dose::CalcForm form) {
    const dose::DoseFormSpec* spec = dose::doseFormSpec(form);
    if (!spec)
        return nullptr;
    if (form == dose::CalcForm::AllSyrup)
        return new ped_actual_dose_calculation_all_syrup;
    return new SingleDrugCalculatorPage(*spec, dose::selectedDrugFor(form));
}

// Makes the widgets from top to bottom, connects them to the session and returns the scroll area
// for setBody. Widgets that only some forms have (_amounts, _years, _months and the age lines)
// keep their null pointers on the other forms, so code that uses them must test first.
QWidget* SingleDrugCalculatorPage::_buildBody() {
    const ScrollingColumn body = makeScrollingColumn(Spacing::l, this); // the body is made in the page
    QVBoxLayout* column = body.column;

    auto* weightRow = new QHBoxLayout;
    _weight = new QLineEdit;
    _weight->setObjectName(QStringLiteral("weightField"));
    _weight->setPlaceholderText(QStringLiteral("Patient weight in Kg"));
    _weight->setToolTip(QStringLiteral("Patient weight in Kg"));
    _weight->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Enter in the field calculates, as "Dose" does (so does Enter in every other field below).
    connect(_weight, &QLineEdit::returnPressed, this, &SingleDrugCalculatorPage::_dose);
    // The field's label stays above it once a weight is typed.
    auto* weightColumn = new QVBoxLayout;
    weightColumn->setSpacing(Spacing::xxs);
    auto* caption = new QLabel(QStringLiteral("Patient weight in Kg"));
    caption->setObjectName(QStringLiteral("weightCaption"));
    weightColumn->addWidget(caption);
    weightColumn->addWidget(_weight);
    // The refusal line takes its object name from the field's, so the field has to be named before
    // this call.
    _weightLine = makeRefusalLine(_weight);
    weightColumn->addWidget(_weightLine);
    // The first function hands the field's whole text to the session, which decides on the edit;
    // the second redraws the page once the field and its line show the outcome.
    bindNumberField(
        _weight, _weightLine, [this](const QString& text) { return _session->typeWeight(text); },
        [this](const dose::NumberField::Edit&) { _refresh(); });
    weightRow->addLayout(weightColumn, 1);
    _age = new QLabel;
    _age->setObjectName(QStringLiteral("ageLabel"));
    setTextSize(_age, TextSize::body);
    weightRow->addWidget(_age);
    _ageButton =
        new CustomGlowingIconButton(Icons::fontAwesome(FaSolid, 0xf77c), [this] { _openAgeSelector(); });
    _ageButton->setObjectName(QStringLiteral("ageButton"));
    weightRow->addWidget(_ageButton);
    column->addLayout(weightRow);
    // On a form without amount fields _amounts stays null, which _refresh tests. Where they exist,
    // a change in them calls _refresh, and that in turn calls refresh() on them.
    if (dose::hasAmountFields(_session->spec().form)) {
        _amounts = new CalcAmountFields(*_session, [this] { _refresh(); });
        column->addWidget(_amounts);
        // Enter in any field calculates from every field, as "Dose" does.
        for (QLineEdit* field : {_amounts->drugAmountField(), _amounts->solventField()})
            connect(field, &QLineEdit::returnPressed, this, &SingleDrugCalculatorPage::_dose);
    }
    // Only a form whose age use is Fields gets years and months typed in; elsewhere both pointers
    // stay null and _showFields passes over them.
    if (_session->spec().age == dose::AgeUse::Fields) {
        auto* ageRow = new QHBoxLayout;
        _years = _ageField(QStringLiteral("Patient Age in years"), QStringLiteral("yearsField"));
        _months = _ageField(QStringLiteral("Patient Age in months"), QStringLiteral("monthsField"));
        _yearsLine = makeRefusalLine(_years);
        _monthsLine = makeRefusalLine(_months);
        const auto refresh = [this](const dose::NumberField::Edit&) {
            _refresh();
        };
        bindNumberField(
            _years, _yearsLine, [this](const QString& text) { return _session->typeYears(text); }, refresh);
        bindNumberField(
            _months, _monthsLine, [this](const QString& text) { return _session->typeMonths(text); },
            refresh);
        // The placeholder's text serves as the caption too, so the field's meaning stays in sight
        // once a number hides the placeholder.
        for (auto [field, line] : {std::pair{_years, _yearsLine}, std::pair{_months, _monthsLine}}) {
            connect(field, &QLineEdit::returnPressed, this, &SingleDrugCalculatorPage::_dose);
            auto* fieldColumn = new QVBoxLayout;
            fieldColumn->setSpacing(Spacing::xxs);
            fieldColumn->addWidget(new QLabel(field->placeholderText()));
            fieldColumn->addWidget(field);
            fieldColumn->addWidget(line);
            // When only one of the two fields shows a refusal, its column grows taller. The
            // stretch takes up the spare height in the other column, so the two fields stay level.
            fieldColumn->addStretch(1);
            ageRow->addLayout(fieldColumn, 1);
        }
        column->addLayout(ageRow);
    }

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("resultBox"));
    // The result lines are white, amber and yellow: the box is always dark. Its height is fixed and a
    // long text scrolls inside it, so the buttons below never move under the pointer.
    setVariant(box, Variant::resultBox);
    box->setFixedHeight(kResultBoxHeight);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(Spacing::xs, Spacing::xs, Spacing::xs, Spacing::xs);
    auto* resultScroll = new QScrollArea;
    resultScroll->setObjectName(QStringLiteral("resultScroll"));
    // The label is kept as wide as the viewport, so long lines wrap instead of running out
    // sideways, where there is no scroll bar to reach them.
    resultScroll->setWidgetResizable(true);
    resultScroll->setFrameShape(QFrame::NoFrame);
    resultScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(resultScroll, Variant::transparent);
    _result = new QLabel;
    _result->setObjectName(QStringLiteral("resultText"));
    // The label reads its text as markup, so session text must reach it through resultHtml, which
    // escapes it.
    _result->setTextFormat(Qt::RichText);
    _result->setAlignment(Qt::AlignCenter);
    _result->setWordWrap(true);
    _result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _result->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    resultScroll->setWidget(_result);
    boxLayout->addWidget(resultScroll);
    column->addWidget(box);

    auto* grid = new QGridLayout;
    grid->setSpacing(Spacing::s);
    // The order counts: button 0 is the dose button, and buttons 1 to 3 pair with the entries of
    // infos below.
    const QStringList labels{QStringLiteral("Dose"), QStringLiteral("Precautions"),
                             QStringLiteral("Contraindications"), QStringLiteral("G6PD Deficiency")};
    for (int i = 0; i < labels.size(); ++i) {
        auto* b = new QPushButton(labels[i]);
        // Spaces are dropped from the name: "G6PD Deficiency" gives "buttonG6PDDeficiency".
        // remove() changes its string in place, hence the copy of the label. The first button
        // stays "buttonDose" even when _refresh gives it another text.
        b->setObjectName(QStringLiteral("button") + QString(labels[i]).remove(QLatin1Char(' ')));
        b->setMinimumHeight(ControlSize::touch);
        // Two buttons to a row: index 1 goes to row 0, column 1, and index 2 to row 1, column 0.
        grid->addWidget(b, i / 2, i % 2);
        _buttons << b;
    }
    connect(_buttons[0], &QPushButton::clicked, this, &SingleDrugCalculatorPage::_dose);
    const dose::CalculatorSession::Info infos[] = {dose::CalculatorSession::Info::Precautions,
                                                   dose::CalculatorSession::Info::Contraindications,
                                                   dose::CalculatorSession::Info::G6pd};
    for (int i = 0; i < 3; ++i) {
        // infos is a local array that is gone by the time of a click, so each handler keeps its
        // own copy of the entry. infos[0] belongs to _buttons[1], because the dose button comes
        // first.
        connect(_buttons[i + 1], &QPushButton::clicked, this, [this, info = infos[i]] {
            _session->showInformation(info);
            _refresh();
        });
    }
    column->addLayout(grid);

    _trade = new QLabel;
    _trade->setObjectName(QStringLiteral("tradeName"));
    _generic = new QLabel;
    _generic->setObjectName(QStringLiteral("genericName"));
    for (QLabel* l : {_trade, _generic}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        column->addWidget(l);
    }
    _progress = new CircularProgressIndicator;
    column->addWidget(_progress, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return body.scroll;
}

// Makes a field without any checking of its own: the digits-only hint merely steers on-screen
// keyboards. Refusing an edit starts with bindNumberField, which the caller must still call.
QLineEdit* SingleDrugCalculatorPage::_ageField(const QString& label, const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(label);
    field->setToolTip(label);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

QLabel* SingleDrugCalculatorPage::refusalLine(const QLineEdit* field) const {
    return refusalLineOf(field);
}

// Compares with the text shown now. _refresh sets the first button's text from the session, so a
// search for "Dose" finds it only while it says so; a text that no button bears gives nullptr.
QPushButton* SingleDrugCalculatorPage::button(const QString& text) const {
    for (QPushButton* b : _buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

void SingleDrugCalculatorPage::fetchDrugData() {
    // The page shows at once with its own progress indicator; the record is deciphered on a worker. A
    // failed load leaves an empty record: the box stays empty and "Dose" shows nothing.
    const auto show = [this](Json record) {
        // The record goes in before _refresh, which asks the session whether it is loaded to
        // decide on the progress indicator.
        _session->setRecord(std::move(record));
        _refresh();
    };
    // The worker's function holds its own copies of the spec and the drug, so it reads nothing
    // from the page or the session while the user goes on typing.
    _load.start(
        PageLoadShows::Page,
        [spec = _session->spec(), drug = _session->drug()] { return dose::fetchDrugData(spec, drug); }, show,
        [this, show](const QString& error) {
            // After the message the empty record takes the same path as a good one, so a failure
            // also ends in a redraw.
            SnackBar::showMessage(this, QStringLiteral("An error occurred: ") + error);
            show(Json::object());
        });
}

void SingleDrugCalculatorPage::_openAgeSelector() {
    // The dialog answers through a callback, possibly after the page is gone; the guarded pointer
    // is then null and the answer is dropped. An empty selection leaves the session and the fields
    // as they were.
    QPointer<SingleDrugCalculatorPage> self(this);
    showAgeSelectorDialog(this, [self](const std::optional<dose::AgeSelection>& selection) {
        if (!self || !selection)
            return;
        self->_session->applyAgeSelection(*selection);
        self->_showFields();
        self->_refresh();
    });
}

// Lets the session decide what a press means. A new calculation replaces the page and ends here; a
// step that needs no age is finished at once; otherwise the age selector opens and its callback
// finishes the step. Enter in a field comes here as well.
void SingleDrugCalculatorPage::_dose() {
    const auto step = _session->pressDose();
    if (step.newCalculation) {
        // A fresh page for the same drug, in place of this one: empty fields, the record read again.
        if (Navigator* navigator = Navigator::of(this))
            navigator->pushReplacement(new SingleDrugCalculatorPage(_session->spec(), _session->drug()));
        return;
    }
    if (!step.needsAge) {
        _finishStep(step);
        return;
    }
    QPointer<SingleDrugCalculatorPage> self(this);
    showAgeSelectorDialog(this, [self](const std::optional<dose::AgeSelection>& selection) {
        if (!self)
            return;
        // Unlike in _openAgeSelector, an empty selection is passed on too: the session is in the
        // middle of a step and decides how it goes on without an age.
        self->_finishStep(self->_session->continueDose(selection));
    });
}

// The common end of a dose step, with or without the age question: its alerts are shown, then the
// fields and labels are brought up to the session's state.
void SingleDrugCalculatorPage::_finishStep(const dose::CalculatorSession::Step& step) {
    for (const QString& message : step.alerts)
        _alert(message);
    _showFields();
    _refresh();
}

// Writes a field only where its text differs from the session's. A field that already agrees, say
// "12" in both, keeps its cursor and any refusal line it shows.
void SingleDrugCalculatorPage::_showFields() {
    // The fields the session changed itself (the age selector's weight and age), without a refusal.
    if (_weight->text() != _session->weightText())
        showNumberField(_weight, _weightLine, _session->weightText());
    if (_years && _years->text() != _session->yearsText())
        showNumberField(_years, _yearsLine, _session->yearsText());
    if (_months && _months->text() != _session->monthsText())
        showNumberField(_months, _monthsLine, _session->monthsText());
}

void SingleDrugCalculatorPage::_alert(const QString& message) {
    SnackBar::showMessage(this, message, _session->spec().alertMs);
}

// Turns each span into a coloured piece of markup and ends every line, the last one included, with
// a break. A line without spans therefore leaves an empty row.
QString SingleDrugCalculatorPage::resultHtml(const std::vector<dose::DoseLine>& lines) {
    QString html;
    for (const auto& line : dose::resultLineSpans(lines)) {
        for (const dose::ResultSpan& span : line) {
            const QColor colour = span.style == dose::SpanStyle::Label     ? kPageAmber
                                  : span.style == dose::SpanStyle::Warning ? kPageYellow
                                                                           : OnDark::text;
            const int size = span.style == dose::SpanStyle::Label ? 17 : 16;
            // The span's text is filled in last, since a "%1" or "%2" inside it would otherwise be
            // taken for a place to fill by a later arg(). Escaping keeps a "<" in a dose text from
            // being read as the start of a tag.
            html += QStringLiteral("<span style=\"color:%1; font-size:%2px;\">%3</span>")
                        .arg(colour.name())
                        .arg(size)
                        .arg(span.text.toHtmlEscaped());
        }
        html += QStringLiteral("<br>");
    }
    return html;
}

// Redraws what depends on the session but leaves the weight and age fields alone, so an edit's
// callback can call it without disturbing the typing. It must follow each change to the session,
// since nothing here watches the session for changes.
void SingleDrugCalculatorPage::_refresh() {
    const dose::SelectedDrug& drug = _session->drug();
    _result->setText(resultHtml(_session->resultLines()));
    const QString age = _session->ageLabel();
    _age->setText(age);
    _age->setVisible(!age.isEmpty());
    _trade->setText(QStringLiteral("Trade Name: ") + shown(drug.tradeName));
    _generic->setText(QStringLiteral("Generic Name: ") + shown(drug.genericName));
    // Shown only on forms whose spec asks for it, and only until the session counts as loaded.
    _progress->setVisible(_session->spec().progress && !_session->loaded());
    _buttons[0]->setText(_session->doseButtonText());
    if (_amounts)
        _amounts->refresh();
}

// The dose-form table must have an AllSyrup row, because the looked-up pointer is dereferenced at
// once. forForm comes here only after finding that row.
ped_actual_dose_calculation_all_syrup::ped_actual_dose_calculation_all_syrup(QWidget* parent)
    : SingleDrugCalculatorPage(*dose::doseFormSpec(dose::CalcForm::AllSyrup),
                               dose::selectedDrugFor(dose::CalcForm::AllSyrup), parent) {}

ped_actual_dose_calculation_all_syrup::~ped_actual_dose_calculation_all_syrup() = default;

} // namespace tolvanex
