/*
 * Loads the lab values on a worker, searches them as the user types and prints the chosen item's
 * fields into a text panel. The constructor builds the whole page first and starts the load last;
 * until _showLoaded() stores the data, searches run on an empty set. Suggestions and favourites
 * both end in chooseItem(), which brings the page's item, the run-wide selectedLabItem, the heart
 * and the panel into step. The loaded signal reports how the load ended, good or bad.
 */
#include "ui/guides/labpage.h"

#include "ui/common/favouritesdialog.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/common/titlesearch.h"
#include "ui/guides/labpresetspage.h"
#include "ui/guides/treatmentview.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/kit/typeaheadfield.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tolvanex {

// A title followed by sections, each a heading with its lines; sub-points are indented by spaces
// inside the strings. The text describes the modes that suggestionsFor() hands to the search, so a
// change there has to be repeated here.
SearchHelpContent labSearchHelpContent() {
    return {
        QStringLiteral("Lab Search Help"),
        {{QStringLiteral("🔍 General Search (Enabled)"),
          {QStringLiteral("• Searches across all lab item names and their values"),
           QStringLiteral("• Shows results where any part matches your search term"),
           QStringLiteral("• Example: Searching \"glucose\" finds all lab items containing \"glucose\" in "
                          "name or values")}},
         {QStringLiteral("🎯 Specific Search (Disabled)"),
          {QStringLiteral("• \"Start\" option:"),
           QStringLiteral("    - Finds lab items where the name begins with your search term"),
           QStringLiteral("    - Example: \"Hem\" finds \"Hemoglobin\" but not \"Glycohemoglobin\""),
           QStringLiteral("• \"Anywhere\" option:"),
           QStringLiteral("    - Finds lab items containing your term anywhere in the name"),
           QStringLiteral("    - Example: \"Hem\" finds both \"Hemoglobin\" and \"Glycohemoglobin\"")}},
         {QStringLiteral("💡 Lab Features:"),
          {QStringLiteral("• Save favorite lab items using the heart icon"),
           QStringLiteral("• Access saved lab items from the Favorites button"),
           QStringLiteral("• View detailed lab item information and reference ranges"),
           QStringLiteral("• Copy lab item names to clipboard with the copy icon")}}}};
}

// Static, because the constructor needs the result for its base class, before the button itself
// exists. A read error gets 2000 ms, the other messages the page's 1000 ms.
FavouriteHeartConfig LabButton::config() {
    FavouriteHeartConfig c;
    c.fileName = QString::fromLatin1(kLabFavouritesFile);
    c.addedText = QStringLiteral("This lab item has been added to your favorites!");
    c.removedText = QStringLiteral("This lab item has been removed from your favorites!");
    c.durationMs = lab::kFavouriteMs;
    c.readErrorPrefix = QStringLiteral("Error: ");
    c.readErrorMs = 2000;
    c.saveErrorPrefix = QStringLiteral("Error updating favorites: ");
    c.saveErrorMs = lab::kFavouriteMs;
    return c;
}

LabButton::LabButton(const QString& itemName, QWidget* parent)
    : FavouriteHeart(config(), itemName, parent) {
    setObjectName("LabButton");
}

LabButton::~LabButton() = default;

// _selectedItem has been filled from selectedLabItem by its member initialiser, so the heart and
// the panel open on the last choice. Its fields begin as an empty object and are filled only by
// chooseItem().
lab::lab(QWidget* parent, QString assetPath)
    : Page(parent) {
    setObjectName("lab");
    setTitle(QStringLiteral("Lab"));
    addHelpButton(QStringLiteral("Lab Search Help"), [this] {
        showLabSearchHelp();
    })->setObjectName("labHelpButton");

    // Built from the page down, each widget made where it stays: a finished subtree moved in later
    // would be styled again, widget by widget.
    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(Spacing::l, Spacing::s, Spacing::l, Spacing::s);
    lay->setSpacing(Spacing::m);
    const TitleSearch search =
        makeTitleSearch(body, QStringLiteral("labSearch"), QStringLiteral("Search lab items"));
    _controls = search.controls;
    _field = search.field;
    _field->setAccessibleName(QStringLiteral("Search lab items"));
    _field->setSuggestionsCallback([this](const QString& query) { return suggestionsFor(query); });
    // The handler ignores the row number and only writes to the clipboard, leaving the chosen item
    // as it is.
    _field->setRowAction({Icons::material(QStringLiteral("content_copy")),
                          QStringLiteral("Copy"),
                          [](int, const QString& name) { QGuiApplication::clipboard()->setText(name); },
                          {}});
    connect(_field, &TypeAheadField::suggestionSelected, this, &lab::chooseItem);
    // Shared by both signals below. It passes no mode along, because suggestionsFor() reads the
    // controls anew each time; a closed popup is left closed.
    auto refresh = [this] {
        if (_field->isPopupVisible())
            _field->refreshSuggestions();
    };
    connect(_controls, &SearchControls::redrawRequested, this, refresh);
    connect(_controls, &SearchControls::searchRequested, this, refresh);
    lay->addWidget(_controls);

    auto* frame = new QFrame(body);
    frame->setObjectName("labPanel");
    setVariant(frame, Variant::amberPanel);
    lay->addWidget(frame, 1);
    auto* fl = new QVBoxLayout(frame);
    fl->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    _panel = new QTextBrowser(frame);
    _panel->setObjectName("labPanelText");
    _panel->setFrameShape(QFrame::NoFrame);
    // Keeps a clicked link from replacing the item's text with another document.
    _panel->setOpenLinks(false);
    setVariant(_panel, Variant::transparentText);
    _panel->viewport()->setAutoFillBackground(false);
    _panel->document()->setDocumentMargin(0);
    fl->addWidget(_panel);

    auto* scroll = new QScrollArea(body);
    scroll->setObjectName("labBarScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    setVariant(scroll, Variant::transparent);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The bar goes into its scroll area while empty, so that its buttons are made in place.
    auto* bar = new QWidget;
    auto* bl = new QHBoxLayout(bar);
    // The layout is set on the bar before this call because a scroll area expects its widget's
    // layout to be in place. From here on the scroll area owns the bar.
    scroll->setWidget(bar);
    bar->setObjectName("labBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    setVariant(bar, Variant::outlineStrip);
    bl->setContentsMargins(Spacing::xs, Spacing::xxs, Spacing::xs, Spacing::xxs);
    bl->setSpacing(Spacing::s);
    auto* reports = new QPushButton(QStringLiteral("Lab Reports"), bar);
    reports->setObjectName("labReportsButton");
    reports->setCursor(Qt::PointingHandCursor);
    connect(reports, &QPushButton::clicked, this, &lab::openLabReports);
    auto* favourites = new QPushButton(QStringLiteral("Favorites"), bar);
    favourites->setObjectName("favoritesButton");
    favourites->setCursor(Qt::PointingHandCursor);
    connect(favourites, &QPushButton::clicked, this, &lab::openFavorites);
    _heart = new LabButton(_selectedItem, bar);
    bl->addWidget(reports);
    bl->addWidget(favourites);
    bl->addWidget(_heart);
    // Has to follow the three addWidget() calls: the size hint of the bar while empty would give
    // too low a strip.
    scroll->setFixedHeight(bar->sizeHint().height() + 2 * Stroke::hairline);
    lay->addWidget(scroll, 0, Qt::AlignHCenter);
    setBody(body);

    // Fills the panel from the remembered name without waiting for the data. The load is started
    // after it, when every widget its callbacks use exists. The loading function captures only the
    // path, so the worker touches no member of the page.
    _showPanel();
    // The page shows at once; its data are deciphered on a worker and searched once they arrive.
    _load.start(
        PageLoadShows::Page, [path = std::move(assetPath)] { return LabData::load(path); },
        [this](LabData data) { _showLoaded(std::move(data)); },
        [this](const QString& error) {
            // _labData stays empty after a failure: the page remains open and its searches find
            // nothing.
            SnackBar::showMessage(this, QStringLiteral("An error occurred: ") + error);
            Q_EMIT loaded(false);
        });
}

lab::~lab() = default;

// The data are stored before the signal goes out, so a listener can read labData() at once. A
// query typed during the wait is run again if its popup is still open. The panel is not redrawn,
// so a remembered item shows its fields only once it is chosen again.
void lab::_showLoaded(LabData data) {
    _labData = std::move(data);
    Q_EMIT loaded(true);
    if (_field->isPopupVisible())
        _field->refreshSuggestions();
}

// The search returns positions in names(), which are turned into names in the same order: hits 4
// and 9 give the names at 4 and 9.
QStringList lab::suggestionsFor(const QString& query) const {
    const SearchMode& mode = _controls->mode();
    QStringList out;
    for (int i : _labData.search(query, mode.generalSearch, mode.searchFromBeginning))
        out << _labData.names().at(i);
    return out;
}

// The fields must be fetched before _showPanel(), which takes no arguments and prints what the
// members hold. selectedLabItem is written too, so that the next lab page opens with this item.
void lab::chooseItem(const QString& name) {
    _selectedItem = name;
    selectedLabItem = name;
    _selectedItemFields = _labData.fields(name);
    _heart->setName(name);
    _showPanel();
}

// Rewrites the whole panel each time: the heading on its own line, then one paragraph per field
// with an empty line after it. A field "Unit" with the value "mg/dL" is printed as "Unit: mg/dL".
void lab::_showPanel() {
    const LabPanel p = labPanel(_selectedItem, _selectedItemFields);
    QTextDocument* doc = _panel->document();
    doc->clear();
    QTextCursor cursor(doc);
    cursor.insertText(p.heading + QLatin1Char('\n'),
                      TreatmentView::panelFormat(true, Theme::current().background));
    const QTextCharFormat body = TreatmentView::panelFormat(false, Theme::current().background);
    for (const auto& [field, value] : p.fields)
        cursor.insertText(field + QStringLiteral(": ") + value + QStringLiteral("\n\n"), body);
    // The text went in through a separate cursor; moving the browser's own one to the start brings
    // a long item into view at its heading.
    _panel->moveCursor(QTextCursor::Start);
}

// A stored name goes straight to chooseItem() without a check that the data still hold it. The
// QPointer covers a page destroyed before the callback runs.
void lab::openFavorites() {
    const FavouritesFile file(QString::fromLatin1(kLabFavouritesFile));
    auto* dialog =
        FavouritesDialog::showFavourites(this, file, [page = QPointer<lab>(this)](const QString& name) {
            if (page)
                page->chooseItem(name);
        });
    dialog->setObjectName("labFavouritesDialog");
}

void lab::openLabReports() {
    // Without a navigator nothing is created and the tap has no effect.
    if (Navigator* nav = Navigator::of(this))
        nav->push(new lab_presets);
}

void lab::showLabSearchHelp() {
    SearchHelpDialog::showHelp(this, labSearchHelpContent());
}

} // namespace tolvanex
