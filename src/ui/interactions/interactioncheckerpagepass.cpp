/*
 * Lets the user gather drugs, check them against the interaction data and read the results as
 * cards filtered by severity. _checker holds the selection, the data and the results, and the
 * handlers that change it finish with _rebuild, which draws the chips, filters and cards anew from
 * it. The constructor makes the widgets, draws them once and then, after a delay, starts a worker
 * load whose outcome is put into _checker before the next redraw. The list of names is kept apart
 * from this: _filterList fills it whenever the search text changes, and once more when a load ends
 * if it was already in use.
 */
#include "ui/interactions/interactioncheckerpagepass.h"

#include "core/config/appconfig.h"
#include "core/config/services.h"
#include "core/drugs/customsets.h"
#include "core/drugs/drugdataset.h"
#include "core/interactions/interactiondatabase.h"
#include "ui/interactions/drugsbucketsheet.h"
#include "ui/interactions/severitystyle.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/appbar.h"
#include "ui/kit/flowlayout.h"
#include "ui/kit/icons.h"
#include "ui/kit/loadingbarrier.h"
#include "ui/kit/searchquery.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace tolvanex {

namespace {

// Names and descriptions come from other pages and the data: shown as they are, never as markup.
QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The card title is the exception: its caller switches the label to rich text afterwards, and
    // _cardTitle escapes the names it puts in.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Empties a layout whose items are widgets. The widgets vanish at once but are deleted later,
// because a rebuild often runs inside the click of one of them: a chip's remove button leads to
// _removeDrug and from there to here. Deleting that button now would destroy the sender, and the
// name its handler holds, while both are still in use.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt gives up the layout's ownership of the item, and deleting the item does not
        // delete its widget.
        delete item;
    }
}

// A card's header toggles its description when clicked anywhere but on a link.
class ExpandingHeader : public QWidget {
public:
    ExpandingHeader(QWidget* details, QWidget* parent)
        : QWidget(parent)
        , _details(details) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The description's own visibility is the only record of whether a card is open. Since
    // _rebuildResults makes new cards with hidden descriptions, every redraw closes the cards that
    // were open.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            _details->setVisible(!_details->isVisible());
    }

private:
    QWidget* _details;
};

// The active-ingredient texts of the drug data sets as loaded, each once: drugs the checker knows
// beside the interaction data's own. Run on the loading worker.
QStringList loadedIngredientTexts(const std::vector<DrugDataSetPtr>& sets) {
    // Keeps the order of first appearance, which the set alone would lose. Texts are compared
    // exactly, so two spellings that differ in case both stay.
    QStringList out;
    QSet<QString> seen;
    for (const DrugDataSetPtr& set : sets) {
        if (!set)
            continue;
        // Which field holds the active ingredient depends on the set's country, so the key is
        // looked up once for each set and then used for all its records.
        const std::string& key = customsets::setKind(set->country).activeKey;
        for (const DrugRecord& record : set->records) {
            const DrugValue value = drugValue(record, key);
            if (!value.isText())
                continue;
            QString text = value.displayText();
            if (text.isEmpty() || seen.contains(text))
                continue;
            // The text must enter the set before the next line moves it into the list and leaves
            // it without its value.
            seen.insert(text);
            out.append(std::move(text));
        }
    }
    return out;
}

} // namespace

// _checker is given the member _activeIngredients, not the parameter, which has been moved from by
// then. This works only while _activeIngredients is declared before _checker in the class, since
// members are initialised in the order of declaration.
InteractionCheckerPagePass::InteractionCheckerPagePass(QStringList activeIngredients,
                                                       TradeNameToActive tradeNameToActive,
                                                       const AppConfig& config, QWidget* parent)
    : Page(parent)
    , _activeIngredients(std::move(activeIngredients))
    , _tradeNameToActive(std::move(tradeNameToActive))
    , _checker(_activeIngredients, interactionMemory())
    , _dataSource(config.interactionDataSource)
    , _databasePath(QString::fromLatin1(interactionAssetPath))
    , _load(this) {
    setObjectName("interactionCheckerPage");
    setTitle(QStringLiteral("Interactions Checker"));

    // This button and the next are made once and kept; _rebuild shows or hides them as the
    // checker's state asks, so both must exist before its first call.
    _unresolvedButton = addActionButton(Icons::material("warning"), QStringLiteral("Unresolved Components"),
                                        [this] { _showUnresolvedComponentsDialog(); });
    _unresolvedButton->setObjectName("unresolvedButton");
    _reviewButton =
        addActionButton(Icons::material("auto_fix_high"), QStringLiteral("Review Auto-Matched Components"),
                        [this] { _showAutoMatchedComponentsDialog(); });
    _reviewButton->setObjectName("reviewMatchesButton");
    // Offered only when the page was given ingredients at the start; drugs picked later do not
    // bring the button up, and the sheet lists the trade names passed in, not the current
    // selection.
    if (!_activeIngredients.isEmpty()) {
        auto* show = new QPushButton(QStringLiteral("Show Drugs"), appBar());
        show->setObjectName("showDrugsButton");
        setVariant(show, Variant::filled);
        show->setCursor(Qt::PointingHandCursor);
        connect(show, &QPushButton::clicked, this,
                [this] { showTransparentDrugModalSheet(this, _tradeNameToActive); });
        addAppBarButton(show);
    }
    auto* info = addActionButton(Icons::material("info"), QStringLiteral("Data Source"),
                                 [this] { _showDataSource(); });
    info->setObjectName("dataSourceButton");

    // The order matters: _rebuild fills layouts that _buildBody makes, and _loadDrugData shows the
    // barrier made there. With the page as its context object, the timer does nothing if the page
    // is destroyed before it fires.
    _buildBody();
    _rebuild();
    QTimer::singleShot(loadDelayMs, this, &InteractionCheckerPagePass::_loadDrugData);
}

InteractionCheckerPagePass::~InteractionCheckerPagePass() = default;

// Built from the page down, each widget made where it stays: a subtree moved in later would be styled
// again, widget by widget.
void InteractionCheckerPagePass::_buildBody() {
    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto* upper = new QWidget(body);
    auto* ul = new QVBoxLayout(upper);
    ul->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, 0);
    _search = new QLineEdit(upper);
    capSearchQuery(_search);
    _search->setObjectName("searchDrugField");
    _search->setPlaceholderText(QStringLiteral("Search Drug"));
    _search->setAccessibleName(QStringLiteral("Search Drug"));
    _search->setClearButtonEnabled(true);
    connect(_search, &QLineEdit::textChanged, this, &InteractionCheckerPagePass::_filterList);
    _namesList = new QListWidget(upper);
    _namesList->setObjectName("databaseNamesList");
    _namesList->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one item instead of all of them, which counts here because an emptied
    // field lists every name.
    _namesList->setUniformItemSizes(true);
    // A tap on a name leaves the keyboard in the field, so the next keys type the next name.
    _namesList->setFocusPolicy(Qt::NoFocus);
    // The list never has the keyboard, so eventFilter takes the arrow and Return keys from the
    // field and applies them to the list.
    _search->installEventFilter(this);
    connect(_namesList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { _pick(item->text()); });
    ul->addWidget(_search);
    ul->addWidget(_namesList, 1);
    lay->addWidget(upper, 1);

    auto* scroll = new QScrollArea(body);
    scroll->setObjectName("lowerHalf");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Needs no parent, as setWidget below makes the scroll area its owner.
    auto* lower = new QWidget;
    auto* ll = new QVBoxLayout(lower);
    scroll->setWidget(lower); // while empty, so that what it holds is made in place
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);

    _chips = new QWidget(lower);
    _chipsLayout = new FlowLayout(_chips, 8, 8);
    _chipsLayout->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    ll->addWidget(_chips);

    auto* buttons = new QWidget(lower);
    auto* bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    auto* check = new QPushButton(QStringLiteral("Check Interactions"), buttons);
    check->setObjectName("checkInteractionsButton");
    setVariant(check, Variant::filled);
    connect(check, &QPushButton::clicked, this,
            &InteractionCheckerPagePass::_checkInteractionsWithComponents);
    auto* clear = new QPushButton(Icons::material("clear"), QStringLiteral("Clear All"), buttons);
    clear->setObjectName("clearAllButton");
    setVariant(clear, Variant::filled);
    connect(clear, &QPushButton::clicked, this, &InteractionCheckerPagePass::_clearAllDrugs);
    bl->addWidget(check);
    bl->addStretch(1);
    bl->addWidget(clear);
    ll->addWidget(buttons);

    _filters = new QWidget(lower);
    _filtersLayout = new FlowLayout(_filters, 8, 8);
    _filtersLayout->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    _filtersLayout->setCentred(true);
    ll->addWidget(_filters);

    auto* divider = new QFrame(lower);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName("resultsDivider");
    ll->addWidget(divider);

    _results = new QWidget(lower);
    _resultsLayout = new QVBoxLayout(_results);
    _resultsLayout->setContentsMargins(0, 0, 0, 0);
    _resultsLayout->setSpacing(0);
    ll->addWidget(_results);
    // Placed beside _results and not in its layout, since _rebuildResults deletes everything in
    // that layout and this label has to survive.
    _emptyText = new QLabel(lower);
    _emptyText->setObjectName("resultsEmptyText");
    _emptyText->setAlignment(Qt::AlignCenter);
    _emptyText->setWordWrap(true);
    _emptyText->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    ll->addWidget(_emptyText);
    ll->addStretch(1);
    lay->addWidget(scroll, 1);

    setBody(body);
    // Created after the body's other children, so that it is stacked above them when shown.
    _barrier = new LoadingBarrier(body);
}

// Tells the checker that a load has begun before redrawing, so that the empty results area reads
// as loading. The work then splits in two: reading and indexing on the worker, and handing the
// result to the checker back on the UI thread.
void InteractionCheckerPagePass::_loadDrugData() {
    _isLoading = true;
    _checker.setLoading();
    _barrier->show();
    _rebuild();
    // The worker also builds what a check reads the database by, so the UI thread never does: the
    // vocabulary of every drug name the checker knows (the data's, the known names that ship with the
    // program, the data sets' ingredients as loaded now) and the similarity indexes.
    std::vector<DrugDataSetPtr> sets{globalUpdatedDrugList, globalSaudiDrugList};
    // The worker's function holds only copies, of the path and of the set pointers, and does not
    // touch the page. The second function uses the page and its widgets.
    _load.run(
        [path = _databasePath, sets = std::move(sets)]() -> Result<InteractionLookup> {
            Result<InteractionDatabasePtr> read = readInteractionDatabase(path);
            if (!read)
                return Failure{read.error()};
            // Without the known names a check still runs; it only knows fewer drugs.
            Result<QStringList> known = loadKnownDrugNames();
            return prepareInteractionLookup(
                read.value(),
                KnownDrugNames{known ? known.value() : QStringList(), loadedIngredientTexts(sets)});
        },
        [this](Result<InteractionLookup> loaded) {
            // One of the two calls must come before the redraw below, which picks the text for an
            // empty results area by the checker's database state.
            if (loaded) {
                _checker.setDatabase(loaded.value());
            } else {
                _checker.setLoadFailed();
                SnackBar::showMessage(this, QStringLiteral("Failed to load data: ") + loaded.error());
            }
            _isLoading = false;
            _barrier->hide();
            // The list stays empty until the field first changes; one already shown takes the names.
            if (_listShown)
                _filterList(_search->text());
            _rebuild();
            // Sent after a failed load as well, so it means that loading is over and the page has
            // been redrawn, not that there is data.
            Q_EMIT databaseLoaded();
        });
}

void InteractionCheckerPagePass::_filterList(const QString& text) {
    // Remembers that the list is in use even if the data is not there yet: after a change of text
    // during the load, the completion handler filters again by the same text.
    _listShown = true;
    _filteredNames = _checker.database().namesContaining(text);
    _namesList->clear();
    _namesList->addItems(_filteredNames);
    // What was typed highlights the first name, which Return adds; an empty field highlights none.
    _namesList->setCurrentRow(text.isEmpty() || _filteredNames.isEmpty() ? -1 : 0);
}

void InteractionCheckerPagePass::_pick(const QString& name) {
    // A pick ends the search: the field is emptied for the next name, which lists every name again, and
    // keeps the keyboard. The list is refilled once the pick is over, not under the item it came from.
    QMetaObject::invokeMethod(_search, &QLineEdit::clear, Qt::QueuedConnection);
    _search->setFocus(Qt::OtherFocusReason);
    // Runs before the queued clear, so the drug is added while the list and the clicked item are
    // still intact. The clear then changes the text, and that refills the list through
    // _filterList.
    _addDrug(name);
}

// Handles key presses in the search field only; other events and keys go on to the base class, so
// normal typing still reaches the field.
bool InteractionCheckerPagePass::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _search || event->type() != QEvent::KeyPress)
        return Page::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int rows = _namesList->count();
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        // The arrows are swallowed even when the list is empty, so they behave the same with or
        // without matches.
        if (rows == 0)
            return true;
        const int step = key->key() == Qt::Key_Down ? 1 : -1;
        // With no current row either arrow selects the first. Otherwise the step stops at the
        // ends: with three rows, Down on row 2 gives 3, which is clamped back to 2, and Up on row
        // 0 gives -1, clamped to 0.
        const int row =
            _namesList->currentRow() < 0 ? 0 : std::clamp(_namesList->currentRow() + step, 0, rows - 1);
        _namesList->setCurrentRow(row);
        _namesList->scrollToItem(_namesList->currentItem());
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A current item alone is not enough: it has to be selected too, so that Return adds only
        // a name the user sees highlighted. Without one the key goes on to the field.
        if (QListWidgetItem* item = _namesList->currentItem(); item && item->isSelected()) {
            _pick(item->text());
            return true;
        }
        return Page::eventFilter(watched, event);
    default:
        return Page::eventFilter(watched, event);
    }
}

void InteractionCheckerPagePass::_addDrug(const QString& name) {
    // A duplicate gets its message and ends here without a redraw, so open cards stay open; any
    // other outcome counts as added.
    if (_checker.addDrug(name) == InteractionChecker::AddOutcome::AlreadySelected) {
        SnackBar::showMessage(this, QStringLiteral("Drug \"%1\" is already selected.").arg(name), 500);
        return;
    }
    SnackBar::showMessage(this, QStringLiteral("Added: ") + name, 500);
    _rebuild();
}

void InteractionCheckerPagePass::_removeDrug(const QString& name) {
    _checker.removeDrug(name);
    _rebuild();
}

void InteractionCheckerPagePass::_clearAllDrugs() {
    // The return value tells whether there was anything to clear and so chooses the message; the
    // redraw follows either way.
    if (_checker.clearAllDrugs())
        SnackBar::showMessage(this, QStringLiteral("All drugs cleared"), 1500);
    else
        SnackBar::showMessage(this, QStringLiteral("Nothing to clear"), 1500);
    _rebuild();
}

void InteractionCheckerPagePass::_checkInteractionsWithComponents() {
    // The check itself runs in the switch's condition. The outcomes that prevent a check each get
    // a message, while a completed one gets none because its cards or the empty text are the
    // answer. All of them redraw.
    switch (_checker.checkInteractions()) {
    case InteractionChecker::CheckOutcome::TooFewDrugs:
        SnackBar::showMessage(this, QStringLiteral("Please select at least two drugs to check interactions."),
                              500);
        break;
    case InteractionChecker::CheckOutcome::DatabaseLoading:
        SnackBar::showMessage(
            this, QStringLiteral("The interaction data is still loading. Check again in a moment."), 2000);
        break;
    case InteractionChecker::CheckOutcome::DatabaseFailed:
        SnackBar::showMessage(
            this, QStringLiteral("The interaction data could not be loaded, so nothing can be checked."),
            2000);
        break;
    case InteractionChecker::CheckOutcome::Checked:
        break;
    }
    _rebuild();
}

void InteractionCheckerPagePass::_toggleSeverityFilter(const QString& severity) {
    // Null stands for the "All" chip. The test is for null and not for empty, so a severity that
    // is an empty string would still toggle its own filter.
    if (severity.isNull())
        _checker.showAllSeverities();
    else
        _checker.toggleSeverity(severity);
    _rebuild();
}

// Redraws everything that depends on the checker, and must follow each change to it, as no widget
// watches the checker by itself. The search field and its list are left alone, so what is being
// typed survives.
void InteractionCheckerPagePass::_rebuild() {
    _unresolvedButton->setVisible(_checker.showsUnresolvedButton());
    _reviewButton->setVisible(_checker.showsReviewButton());
    _rebuildChips();
    _rebuildFilters();
    _rebuildResults();
}

void InteractionCheckerPagePass::_rebuildChips() {
    clearLayout(_chipsLayout);
    for (const QString& entry : _checker.drugsToCheck()) {
        auto* chip = new QFrame(_chips);
        chip->setObjectName("drugChip");
        setVariant(chip, Variant::chip);
        chip->setProperty("entry", entry);
        auto* cl = new QHBoxLayout(chip);
        cl->setContentsMargins(Spacing::m, Spacing::xs, Spacing::xs, Spacing::xs);
        cl->setSpacing(Spacing::xs);
        auto* label = new QLabel(_checker.chipLabel(entry), chip);
        label->setObjectName("drugChipLabel");
        label->setTextFormat(Qt::PlainText);
        auto* remove = new QToolButton(chip);
        remove->setObjectName("drugChipDelete");
        remove->setIcon(Icons::material("cancel", {}, 18));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setToolTip(QStringLiteral("Remove"));
        // The handler keeps its own copy of the entry, since it outlives this loop. Removal goes
        // by the entry and not by the label, because chipLabel may show a different text.
        connect(remove, &QToolButton::clicked, this, [this, entry] { _removeDrug(entry); });
        cl->addWidget(label);
        cl->addWidget(remove);
        _chipsLayout->addWidget(chip);
    }
}

void InteractionCheckerPagePass::_rebuildFilters() {
    clearLayout(_filtersLayout);
    const auto addChip = [this](const QString& text, const char* variant, const QColor& colour, bool selected,
                                const QString& severity) {
        auto* chip = new QPushButton(text, _filters);
        chip->setObjectName(severity.isNull() ? QStringLiteral("severityChipAll")
                                              : QStringLiteral("severityChip"));
        chip->setProperty("severity", severity);
        chip->setProperty("selected", selected);
        chip->setCursor(Qt::PointingHandCursor);
        setVariant(chip, variant);
        // The glow belongs to the chip and is deleted with it, so an unselected chip needs no
        // effect removed: toggling makes new chips.
        if (selected)
            chip->setGraphicsEffect(severityGlow(colour, chip));
        connect(chip, &QPushButton::clicked, this, [this, severity] { _toggleSeverityFilter(severity); });
        _filtersLayout->addWidget(chip);
    };
    const auto counts = _checker.countInteractionsBySeverity();
    const bool all = _checker.allSeveritiesShown();
    // Counts all results, while the cards come from shownResults: with three results and a filter
    // that leaves one, this chip still reads "All (3)".
    addChip(QStringLiteral("All (%1)").arg(_checker.interactionResults().size()),
            all ? Variant::severityAll : Variant::severityAllOff, all ? allChipColour() : allChipOffColour(),
            all, QString());
    for (const auto& [severity, count] : counts)
        addChip(QStringLiteral("%1 (%2)").arg(severity).arg(count), severityChipVariant(severity),
                severityColour(severity), _checker.severitySelected(severity), severity);
}

void InteractionCheckerPagePass::_rebuildResults() {
    clearLayout(_resultsLayout);
    const QList<InteractionResult> shown = _checker.shownResults();
    // Numbers follow the position among the shown cards, so they start at 1 without gaps and
    // change when a filter hides a card.
    for (int i = 0; i < int(shown.size()); ++i)
        _resultsLayout->addWidget(_interactionCard(i + 1, shown.at(i), _results));
    _emptyText->setVisible(shown.isEmpty());
    switch (_checker.databaseState()) {
    case InteractionChecker::DatabaseState::Loaded:
        _emptyText->setText(QStringLiteral("No interactions to display."));
        break;
    case InteractionChecker::DatabaseState::Failed:
        _emptyText->setText(QStringLiteral("The interaction data could not be loaded."));
        break;
    default:
        _emptyText->setText(QStringLiteral("Loading the interaction data…"));
        break;
    }
}

QString InteractionCheckerPagePass::_cardTitle(int number, const InteractionResult& result) const {
    const QString link =
        QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: underline;\">%3</a>");
    const QString text = Theme::current().text.name();
    // Gives the trade label followed by the display name in brackets, as a link. The link carries
    // the original name, percent-encoded, so quotes or spaces in it cannot break the href
    // attribute; the visible texts are escaped for HTML instead. The click handler in
    // _interactionCard decodes the link to get the name back.
    const auto part = [&](const QString& drug) {
        return tradeLabel(drug, _checker.originalName(drug), _tradeNameToActive).toHtmlEscaped() +
               QStringLiteral(" (") +
               link.arg(QString::fromLatin1(QUrl::toPercentEncoding(_checker.originalName(drug))), text,
                        _checker.displayName(drug).toHtmlEscaped()) +
               QStringLiteral(")");
    };
    // All four values go into a single arg call, which does not search inserted text for
    // placeholders. The parts contain percent codes: "A, B" becomes "A%2C%20B", and with one arg
    // call after another the "%2" in it could be taken for a placeholder.
    return QStringLiteral("<span style=\"color: %1; font-weight: bold;\">%2. Interaction: %3 ↔ %4</span>")
        .arg(severityTextColour(result.severity).name(), QString::number(number), part(result.drug1),
             part(result.drug2));
}

QWidget* InteractionCheckerPagePass::_interactionCard(int number, const InteractionResult& result,
                                                      QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* hl = new QVBoxLayout(holder);
    hl->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    auto* card = new QFrame(holder);
    card->setObjectName("interactionCard");
    setVariant(card, Variant::card);
    card->setProperty("severity", result.severity);
    hl->addWidget(card);
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);

    // Made before the header because the header needs a pointer to it, but added to the layout
    // after the header, so it opens underneath.
    auto* description = wrappedLabel(result.description, card);
    description->setObjectName("interactionDescription");
    description->setContentsMargins(Spacing::l, Spacing::s, Spacing::l, Spacing::l);
    description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    description->hide();

    auto* header = new ExpandingHeader(description, card);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(Spacing::l, Spacing::m, Spacing::s, Spacing::m);
    auto* texts = new QVBoxLayout;
    auto* title = wrappedLabel(_cardTitle(number, result), header);
    title->setObjectName("interactionTitle");
    // Replaces the plain text format set by wrappedLabel; without this the title would show its
    // tags and have no links.
    title->setTextFormat(Qt::RichText);
    title->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Opens the drugs sheet with the decoded original name, so that the sheet can highlight the
    // rows of that ingredient.
    connect(title, &QLabel::linkActivated, this, [this](const QString& link) {
        showTransparentDrugModalSheet(this, _tradeNameToActive, QUrl::fromPercentEncoding(link.toUtf8()));
    });
    auto* subtitle = wrappedLabel(QStringLiteral("Severity: ") + result.severity, header);
    subtitle->setObjectName("interactionSeverity");
    setVariant(subtitle, Variant::secondary);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* arrow = new QLabel(header);
    // Colour and pixel ratio are read when the card is made, so a change in either shows only on
    // cards made by a later redraw.
    arrow->setPixmap(
        Icons::materialPixmap("expand_more", 24, Theme::current().secondaryText, devicePixelRatioF()));
    headerLayout->addLayout(texts, 1);
    headerLayout->addWidget(arrow, 0, Qt::AlignVCenter);
    cl->addWidget(header);
    cl->addWidget(description);
    // The holder is returned, not the card: its margins make the gaps between cards, as the
    // results layout has no spacing of its own.
    return holder;
}

void InteractionCheckerPagePass::_showDataSource() {
    AlertDialog::showAlert(this, QStringLiteral("Data Source"), _dataSource, {QStringLiteral("OK")});
}

// Opens the checker with no drugs handed over, so there is no "Show Drugs" button and card titles
// have no trade names to draw on. The page has no parent yet; the caller has to place or own it.
Page* interactionCheckerEntryPage(Services& services) {
    return new InteractionCheckerPagePass({}, {}, services.config());
}

} // namespace tolvanex
