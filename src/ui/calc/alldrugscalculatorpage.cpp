/*
 * Builds a page of shared weight and age fields with one card per drug, and fills the cards with
 * doses worked out in the background. The page opens without cards; after a short delay the drug
 * records are loaded and _buildCards makes a card for each. A press of the button copies the field
 * values into a pass, whose outcomes _showPass writes back by position, so _drugs, _cards and the
 * outcomes must keep the same order. Any refused edit clears the figures it affects and raises
 * _refusals, which makes a pass already running discard its outcomes.
 */
#include "ui/calc/alldrugscalculatorpage.h"

#include "core/dose/dosetext.h"
#include "ui/calc/agetoweightselector.h"
#include "ui/calc/formicon.h"
#include "ui/calc/numberfieldline.h"
#include "ui/calc/scrollingcolumn.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/colours.h"
#include "ui/kit/glowingiconbutton.h"
#include "ui/kit/icons.h"
#include "ui/kit/scrollbutton.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// Text colours for the result spans, chosen in resultHtml by span style; kShadow is the glow
// around a card in error.
const QColor kAmber = Named::yellow700;
const QColor kYellow = Named::yellow;
const QColor kGreen = Named::green;
const QColor kShadow = Named::errorGlow;

// A captioned number field with the line under it that says why a key or paste was refused.
QLineEdit* captionedField(const QString& caption, const QString& name, QVBoxLayout* into, QLabel** line,
                          bool onDark = false) {
    auto* column = new QVBoxLayout;
    column->setSpacing(Spacing::xxs);
    auto* label = new QLabel(caption);
    if (onDark)
        setVariant(label, Variant::onDark);
    column->addWidget(label);
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(caption);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(field);
    *line = makeRefusalLine(field);
    column->addWidget(*line);
    // The stretch takes the spare height below the field, so fields side by side stay aligned at
    // the top when only one of them shows its refusal line.
    column->addStretch(1);
    into->addLayout(column);
    return field;
}

// The age as the field holds it; none when it is empty.
std::optional<int> ageOf(const dose::NumberField& field) {
    // An empty field and a typed 0 are different answers: the first gives nullopt, "0" gives an
    // age of 0.
    if (field.isEmpty())
        return std::nullopt;
    return field.text().toInt();
}

} // namespace

// The widgets and state of one drug's card. The card owns its two NumberFields, while the widgets
// belong to the Qt parent tree. solvent and drugAmount stay null when the drug does not need that
// input, so they must be tested before use.
struct PedActualDoseCalculationAllDrugs::Card {
    QFrame* frame = nullptr;
    QLabel* result = nullptr;
    QLineEdit* solvent = nullptr;
    QLineEdit* drugAmount = nullptr;
    QLabel* solventLine = nullptr;
    QLabel* drugAmountLine = nullptr;
    dose::NumberField solventNumber{dose::NumberKind::Amount};
    dose::NumberField drugAmountNumber{dose::NumberKind::Amount};
    // Text labels under the three toggles, in the order precautions, contraindications, G6PD;
    // _showPass and information() rely on these positions.
    QLabel* sections[3] = {};
    QString resultText;
    bool hasError = false;
};

PedActualDoseCalculationAllDrugs::PedActualDoseCalculationAllDrugs(std::vector<dose::MultiDrug> selectedDrugs,
                                                                   QWidget* parent)
    : Page(parent)
    , _drugs(std::move(selectedDrugs)) {
    setObjectName(QStringLiteral("PedActualDoseCalculationAllDrugs"));
    setTitle(QStringLiteral("Pediatric Dose Calculator"));
    setBody(_buildBody());
    // The page is the timer's context object, so a page destroyed within the delay is never called
    // back.
    QTimer::singleShot(loadDelayMs, this, [this] { initializeDrugResults(); });
}

// Defined here because Card is only declared in the header, and destroying the unique_ptrs in
// _cards needs the complete type.
PedActualDoseCalculationAllDrugs::~PedActualDoseCalculationAllDrugs() = default;

QWidget* PedActualDoseCalculationAllDrugs::_buildBody() {
    const ScrollingColumn body = makeScrollingColumn(Spacing::l, this); // the body is made in the page
    _scroll = body.scroll;
    QVBoxLayout* column = body.column;

    auto* weightRow = new QHBoxLayout;
    auto* weightColumn = new QVBoxLayout;
    _weight = captionedField(QStringLiteral("Patient weight in Kg"), QStringLiteral("weightField"),
                             weightColumn, &_weightLine);
    // Replaces the digits-only hint set by captionedField, since a weight may have a decimal part;
    // the age fields keep digits only. A hint only steers the on-screen keyboard; what is accepted
    // is decided by the NumberField's edit().
    _weight->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A refusal in a field every card reads leaves no card with a figure.
    const auto shared = [this](const dose::NumberField::Edit& edit) {
        if (!edit.taken())
            _refused(nullptr);
    };
    // The NumberField holds the value and the line edit shows it. Calculations read the
    // NumberField, so a field that is not bound to one would have no effect on a pass.
    bindNumberField(
        _weight, _weightLine, [this](const QString& text) { return _weightNumber.edit(text); }, shared);
    weightRow->addLayout(weightColumn, 1);
    _ageButton =
        new CustomGlowingIconButton(Icons::fontAwesome(FaSolid, 0xf77c), [this] { _openAgeSelector(); });
    _ageButton->setObjectName(QStringLiteral("ageButton"));
    weightRow->addWidget(_ageButton);
    column->addLayout(weightRow);

    auto* ageRow = new QHBoxLayout;
    auto* yearsColumn = new QVBoxLayout;
    auto* monthsColumn = new QVBoxLayout;
    _years = captionedField(QStringLiteral("Patient Age in years"), QStringLiteral("yearsField"), yearsColumn,
                            &_yearsLine);
    _months = captionedField(QStringLiteral("Patient Age in months"), QStringLiteral("monthsField"),
                             monthsColumn, &_monthsLine);
    bindNumberField(
        _years, _yearsLine, [this](const QString& text) { return _yearsNumber.edit(text); }, shared);
    bindNumberField(
        _months, _monthsLine, [this](const QString& text) { return _monthsNumber.edit(text); }, shared);
    ageRow->addLayout(yearsColumn, 1);
    ageRow->addLayout(monthsColumn, 1);
    column->addLayout(ageRow);

    // Left empty here and filled by _buildCards, which keeps the cards between the age row and the
    // button although they arrive later.
    _cardColumn = new QVBoxLayout;
    _cardColumn->setSpacing(Spacing::m);
    column->addLayout(_cardColumn);

    _calculate = new QPushButton(QStringLiteral("Calculate "));
    _calculate->setObjectName(QStringLiteral("calculateButton"));
    setVariant(_calculate, Variant::filled);
    connect(_calculate, &QPushButton::clicked, this,
            &PedActualDoseCalculationAllDrugs::calculateDosageForAllDrugs);
    // Enter in any field calculates, as the button does (the cards' amount fields too).
    for (QLineEdit* field : {_weight, _years, _months})
        connect(field, &QLineEdit::returnPressed, _calculate, &QPushButton::click);
    column->addWidget(_calculate);
    column->addStretch(1);

    // Made as a child of the page and not of the scroll area's content, so it stays in place while
    // the cards scroll. It is in no layout and has to be positioned by _placeScrollButton.
    _scrollButton = new ScrollButton(_scroll, this);
    _scrollButton->raise();
    return _scroll;
}

void PedActualDoseCalculationAllDrugs::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    _placeScrollButton();
}

// Pins the button to the bottom right corner, Spacing::l away from both edges. The null test
// covers a resize that comes before the body is built. Raising it again keeps it above the scroll
// area.
void PedActualDoseCalculationAllDrugs::_placeScrollButton() {
    if (!_scrollButton)
        return;
    _scrollButton->move(width() - ScrollButton::diameter - Spacing::l,
                        height() - ScrollButton::diameter - Spacing::l);
    _scrollButton->raise();
}

void PedActualDoseCalculationAllDrugs::initializeDrugResults() {
    // Every drug's calculator file is read and deciphered on a worker; the cards are built once all
    // records are in.
    _recordsLoad.start(
        PageLoadShows::Page,
        [drugs = _drugs]() -> Result<std::vector<Result<Json>>> {
            // A record that fails to load is stored as a failed inner Result instead of ending the
            // loop, so one bad file costs one card its record and the others still load. The outer
            // Result succeeds in either case. The worker uses its own copy of the drug list, not
            // the page's member.
            std::vector<Result<Json>> records;
            records.reserve(drugs.size());
            for (const dose::MultiDrug& drug : drugs)
                records.push_back(dose::fetchAllDrugsRecord(drug));
            return records;
        },
        [this](std::vector<Result<Json>> records) { _buildCards(records); }, [](const QString&) {});
}

void PedActualDoseCalculationAllDrugs::_buildCards(const std::vector<Result<Json>>& records) {
    // Records are matched to drugs by position, and the double bound stops at the shorter list.
    for (size_t d = 0; d < _drugs.size() && d < records.size(); ++d) {
        const dose::MultiDrug& drug = _drugs[d];
        const Result<Json>& record = records[d];
        auto card = std::make_unique<Card>();
        card->frame = new QFrame;
        card->frame->setObjectName(QStringLiteral("drugCard"));
        setVariant(card->frame, Variant::calcCard);
        // The page watches the frame so that a click on a card in error can clear its error look,
        // see eventFilter.
        card->frame->installEventFilter(this);
        auto* layout = new QVBoxLayout(card->frame);
        layout->setContentsMargins(Spacing::m, Spacing::m, Spacing::m, Spacing::m);
        layout->setSpacing(Spacing::s);

        auto* head = new QHBoxLayout;
        QLabel* icon = formIconLabel(drug.sourceFile);
        head->addWidget(icon);
        auto* trade = new QLabel(drug.tradeName);
        trade->setObjectName(QStringLiteral("tradeName"));
        setVariant(trade, Variant::onDarkTitle);
        trade->setWordWrap(true);
        head->addWidget(trade, 1);
        layout->addLayout(head);
        auto* active = new QLabel(QStringLiteral("Active Name: ") + drug.activeName);
        setVariant(active, Variant::onDark);
        active->setWordWrap(true);
        layout->addWidget(active);

        // The handlers below keep this raw pointer and the addresses of the card's NumberFields.
        // They stay valid after the unique_ptr is moved into _cards, because the move transfers
        // ownership and leaves the Card at its address. Storing cards by value in the vector would
        // break them when it grows.
        Card* cardState = card.get();
        // Adds an amount field to this card and ties it to the given number. It captures locals by
        // reference, so it may only be called inside this loop pass; the handlers it connects copy
        // the pointers they need.
        auto amountField = [&](const QString& caption, const char* name, dose::NumberField* number,
                               QLabel** line) {
            auto* field = captionedField(caption, QString::fromLatin1(name), layout, line, true);
            field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            // A refusal in a card's own amount leaves that card without a figure.
            bindNumberField(
                field, *line, [number](const QString& text) { return number->edit(text); },
                [this, cardState](const dose::NumberField::Edit& edit) {
                    if (!edit.taken())
                        _refused(cardState);
                });
            connect(field, &QLineEdit::returnPressed, _calculate, &QPushButton::click);
            return field;
        };
        // A record that failed to load is passed as null, and the drug then decides with no record
        // whether the field appears.
        if (dose::showsSolventField(drug, record ? &record.value() : nullptr))
            card->solvent = amountField(QStringLiteral("Amount of Solvent (ml)"), "solventField",
                                        &card->solventNumber, &card->solventLine);
        if (dose::showsDrugAmountField(drug, record ? &record.value() : nullptr))
            card->drugAmount = amountField(QStringLiteral("Amount of Drug Added to Solvent (ml)"),
                                           "drugAmountField", &card->drugAmountNumber, &card->drugAmountLine);

        auto* doseTitle = new QLabel(QStringLiteral("Dose Calculation:"));
        setVariant(doseTitle, Variant::onDarkHeading);
        layout->addWidget(doseTitle);
        card->result = new QLabel;
        card->result->setObjectName(QStringLiteral("resultText"));
        // Set explicitly because resultHtml delivers markup; the text is escaped there, not here.
        card->result->setTextFormat(Qt::RichText);
        card->result->setWordWrap(true);
        card->result->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(card->result);

        // The index i ties together caption, colour and the slot in card->sections, so the three
        // lists must keep the same order. Captions also serve as object names.
        static const char* const kSections[] = {"Precautions", "Contraindications", "G6PD Deficiency"};
        for (int i = 0; i < 3; ++i) {
            auto* toggle = new QPushButton(QStringLiteral("\u25B8 ") + QString::fromLatin1(kSections[i]));
            toggle->setObjectName(QString::fromLatin1(kSections[i]));
            toggle->setCheckable(true);
            static const char* const kColours[] = {Variant::sectionOrange, Variant::sectionRed,
                                                   Variant::sectionPurple};
            setVariant(toggle, kColours[i]);
            auto* text = new QLabel;
            text->setWordWrap(true);
            setVariant(text, Variant::onDark);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            text->hide();
            // Opening swaps the right-pointing triangle for a down-pointing one and shows the
            // text; closing reverses both. The label is the connection's context, so the handler
            // goes when the label does.
            connect(toggle, &QPushButton::toggled, text, [toggle, text, i](bool open) {
                text->setVisible(open);
                toggle->setText((open ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ")) +
                                QString::fromLatin1(kSections[i]));
            });
            layout->addWidget(toggle);
            layout->addWidget(text);
            card->sections[i] = text;
        }
        // A failed record marks the card at once, before any calculation. The card is still added,
        // which keeps card positions equal to drug positions.
        _setError(*card, !record.ok());
        _cards.push_back(std::move(card));
    }
    // Every card appears at once.
    for (const auto& card : _cards)
        _cardColumn->addWidget(card->frame);
    // Set before the signal so that a listener already finds loaded() true and the full card
    // count.
    _loaded = true;
    Q_EMIT drugResultsLoaded();
}

// Sets flag, frame style and glow together so they cannot drift apart. The frame owns its effect
// and setGraphicsEffect deletes the one before it, so a new shadow is made on each call and null
// removes it.
void PedActualDoseCalculationAllDrugs::_setError(Card& card, bool error) {
    card.hasError = error;
    setVariant(card.frame, error ? Variant::calcCardError : Variant::calcCard);
    if (error) {
        auto* shadow = new QGraphicsDropShadowEffect;
        shadow->setColor(kShadow);
        shadow->setBlurRadius(10);
        shadow->setOffset(0, 0);
        card.frame->setGraphicsEffect(shadow);
    } else {
        card.frame->setGraphicsEffect(nullptr);
    }
}

bool PedActualDoseCalculationAllDrugs::eventFilter(QObject* watched, QEvent* event) {
    // Releasing the mouse on a card in error removes only the error look; the result text and
    // sections remain. The event is then handed on to the base class, so the click is not
    // swallowed.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (const auto& card : _cards) {
            if (card->frame == watched && card->hasError)
                _setError(*card, false);
        }
    }
    return Page::eventFilter(watched, event);
}

void PedActualDoseCalculationAllDrugs::calculateDosageForAllDrugs() {
    // Until the records are in there are no cards, and a press does nothing.
    if (_cards.empty())
        return;
    // A refused key or paste stands: no pass works from fields that do not hold what the user wrote.
    if (const QString why = refusal(); !why.isEmpty()) {
        // Only the first refusal is named, in the order refusal() searches. The figures were
        // already cleared when the edit was refused.
        SnackBar::showMessage(this, why);
        return;
    }
    // The pass reads the inputs as they stand now; edits made while it runs wait for the next press.
    // The weight is the one the field shows, typed or set by the baby button; empty or "." is 0.
    dose::AllDrugsInputs inputs;
    inputs.weight = _weightNumber.value();
    inputs.years = ageOf(_yearsNumber);
    inputs.months = ageOf(_monthsNumber);
    // One entry per card, in card order, including cards with no amount fields; skipping those
    // would shift the amounts of the drugs after them. Such an entry keeps the defaults of
    // CardAmounts.
    std::vector<dose::CardAmounts> amounts;
    for (const auto& card : _cards) {
        dose::CardAmounts cardAmounts;
        if (card->solvent)
            cardAmounts.solvent = card->solventNumber.value();
        if (card->drugAmount)
            cardAmounts.drugAmount = card->drugAmountNumber.value();
        amounts.push_back(cardAmounts);
    }
    // Each drug's calculator file is read again and its dose worked out on a worker.
    _passLoad.start(
        PageLoadShows::Page,
        [drugs = _drugs, inputs, amounts]() -> Result<std::vector<dose::DrugOutcome>> {
            // Drug, amounts and outcome share the index i. Everything used here was copied at the
            // press, so the worker touches neither widgets nor members of the page.
            std::vector<dose::DrugOutcome> outcomes;
            outcomes.reserve(drugs.size());
            for (size_t i = 0; i < drugs.size() && i < amounts.size(); ++i)
                outcomes.push_back(dose::calculateDrug(drugs[i], inputs, amounts[i]));
            return outcomes;
        },
        [this, refusals = _refusals](std::vector<dose::DrugOutcome> outcomes) {
            // A key refused while the pass ran: its figures are for numbers the user has since left.
            if (refusals == _refusals)
                _showPass(outcomes);
        },
        [](const QString&) {});
}

// Searches weight, years, months, then the cards from the top, solvent before drug amount, and
// returns the first refusal found. Cards without an amount field are searched too; their unused
// NumberFields are never edited.
QString PedActualDoseCalculationAllDrugs::refusal() const {
    for (const dose::NumberField* field : {&_weightNumber, &_yearsNumber, &_monthsNumber}) {
        if (field->refused())
            return field->refusal();
    }
    for (const auto& card : _cards) {
        for (const dose::NumberField* field : {&card->solventNumber, &card->drugAmountNumber}) {
            if (field->refused())
                return field->refusal();
        }
    }
    return QString();
}

void PedActualDoseCalculationAllDrugs::_refused(Card* only) {
    // The counter rises even when a single card is affected. If a pass started at 4 and a refusal
    // makes it 5, the values differ on return and the outcomes of all cards are dropped, not just
    // this card's.
    ++_refusals;
    for (const auto& card : _cards) {
        if (only && card.get() != only)
            continue;
        // The stored text and the label are cleared together, since resultText() reads the string
        // and the user sees the label. Sections and error state are left alone.
        card->resultText.clear();
        card->result->clear();
    }
}

void PedActualDoseCalculationAllDrugs::_showPass(const std::vector<dose::DrugOutcome>& outcomes) {
    // Outcomes are matched to cards by position, stopping at the shorter list.
    for (size_t index = 0; index < outcomes.size() && index < _cards.size(); ++index) {
        const dose::DrugOutcome& out = outcomes[index];
        // The alert is raised for each drug that asks for it, before that drug's card is filled,
        // so several such drugs give several alerts in one pass.
        if (out.dropsAgeAlert) {
            AlertDialog::showAlert(this, QString::fromLatin1(dose::kDropsAgeAlertTitle),
                                   QString::fromLatin1(dose::kDropsAgeAlertText), {QStringLiteral("OK")});
            Q_EMIT dropsAgeAlertShown();
        }
        Card& card = *_cards[index];
        card.resultText = out.result;
        card.result->setText(resultHtml(out.lines));
        card.sections[0]->setText(dose::informationText(out.precautions));
        card.sections[1]->setText(dose::informationText(out.contraindications));
        card.sections[2]->setText(dose::informationText(out.g6pd));
        // The error state is replaced on each pass: a card marked earlier, even for a failed
        // record, returns to normal when its outcome has no error.
        _setError(card, out.hasError);
        Q_EMIT drugCalculated(int(index));
    }
    // Comes after the last drugCalculated, so listeners find all cards of the pass filled.
    Q_EMIT passFinished();
}

void PedActualDoseCalculationAllDrugs::_openAgeSelector() {
    // The dialog's answer may come after the page is gone; the QPointer is then null and the
    // answer is ignored. A cancelled dialog leaves the three fields as they were.
    QPointer<PedActualDoseCalculationAllDrugs> self(this);
    showAgeSelectorDialog(this, [self](const std::optional<dose::AgeSelection>& selection) {
        if (!self || !selection)
            return;
        // The field shows the weight that is used.
        self->_weightNumber.set(dose::weightFieldText(selection->weight));
        // All three numbers are set before any field is shown, so weight and age change as one
        // set. Months are those chosen beside the years, not the total age in months.
        self->_yearsNumber.set(QString::number(selection->years));
        self->_monthsNumber.set(QString::number(selection->months));
        // Each line edit is refreshed from its NumberField, so what is shown equals what a pass
        // will read.
        showNumberField(self->_weight, self->_weightLine, self->_weightNumber.text());
        showNumberField(self->_years, self->_yearsLine, self->_yearsNumber.text());
        showNumberField(self->_months, self->_monthsLine, self->_monthsNumber.text());
    });
}

// Trims from the end backwards, then wraps each span in its colour. With spans "Dose: ", "5 ml\n"
// and "\n", the last is emptied and removed, the second becomes "5 ml" and ends the loop, and the
// first keeps its space. Text made only of white space gives an empty string.
QString PedActualDoseCalculationAllDrugs::resultHtml(const std::vector<dose::DoseLine>& lines) {
    // The rules end their texts with line breaks; shown, they would only leave the card's lines
    // followed by empty space, so the card ends with its last line of text.
    std::vector<dose::AllDrugsSpanText> spans = dose::allDrugsResultSpans(lines);
    while (!spans.empty()) {
        QString& text = spans.back().text;
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        if (!text.isEmpty())
            break;
        spans.pop_back();
    }
    QString html;
    for (const dose::AllDrugsSpanText& span : spans) {
        // Styles other than the three named here take the normal text colour for dark cards.
        const QColor colour = span.style == dose::AllDrugsSpan::Label     ? kAmber
                              : span.style == dose::AllDrugsSpan::Warning ? kYellow
                              : span.style == dose::AllDrugsSpan::AgeNote ? kGreen
                                                                          : OnDark::text;
        // Escaping has to come before the line breaks are put in, or the br tags would be escaped
        // as well: "a < 2\n" becomes "a &lt; 2<br>". Both arguments go into one arg() call, so a
        // "%1" inside the drug text is not taken for a placeholder.
        html += QStringLiteral("<span style=\"color:%1; font-size:16px;\">%2</span>")
                    .arg(colour.name(),
                         span.text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
    }
    return html;
}

// For this and the accessors below, index must lie between 0 and cardCount() - 1, so they can be
// used only once the cards are built.
QWidget* PedActualDoseCalculationAllDrugs::card(int index) const {
    return _cards[size_t(index)]->frame;
}
QString PedActualDoseCalculationAllDrugs::resultText(int index) const {
    return _cards[size_t(index)]->resultText;
}
bool PedActualDoseCalculationAllDrugs::hasError(int index) const {
    return _cards[size_t(index)]->hasError;
}
// section runs from 0 to 2. The text is empty until a pass has filled the card, and it can be read
// while the section is folded.
QString PedActualDoseCalculationAllDrugs::information(int index, int section) const {
    return _cards[size_t(index)]->sections[section]->text();
}
QLineEdit* PedActualDoseCalculationAllDrugs::solventField(int index) const {
    return _cards[size_t(index)]->solvent;
}
QLabel* PedActualDoseCalculationAllDrugs::refusalLine(const QLineEdit* field) const {
    return refusalLineOf(field);
}
QLineEdit* PedActualDoseCalculationAllDrugs::drugAmountField(int index) const {
    return _cards[size_t(index)]->drugAmount;
}

} // namespace tolvanex
