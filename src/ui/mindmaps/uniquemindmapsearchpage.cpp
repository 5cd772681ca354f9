/*
 * Joins a title search, a picture viewer, the favourites and a loader into one page. The loader
 * starts after a delay and publishes a list that the page then shares; a title from the
 * suggestions or the favourites dialog goes through chooseTitle, which looks it up in that list
 * and passes its bytes to the viewer and its title to the heart. The globalMindmap flags for
 * loading and package found live outside the page, so a change to either must be followed by
 * _refresh to reach the widgets. The chosen title and the "from beginning" setting are kept the
 * same way and seed the next page that is built.
 */
#include "ui/mindmaps/uniquemindmapsearchpage.h"

#include "core/mindmaps/mindmaploader.h"
#include "core/mindmaps/mindmapsearch.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/searchcontrols.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/common/titlesearch.h"
#include "ui/kit/icons.h"
#include "ui/kit/loadingbarrier.h"
#include "ui/kit/navigator.h"
#include "ui/kit/sizes.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/typeaheadfield.h"
#include "ui/mindmaps/updatemindmaps.h"
#include "ui/mindmaps/zoompanviewer.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr int kUniquemindmapsearchpageSnackMs = 1000;
// The two notices that carry a problem stay longer than the heart's short confirmations.
constexpr int kNoPackageMs = 3000;
constexpr int kLoadErrorMs = 5000;

// Fixed text that is not derived from the search itself: when the matching rules or their defaults
// change, it has to be changed by hand. Each pair is a heading with its lines, and leading spaces
// indent a line under the bullet before it.
SearchHelpContent mindMapHelp() {
    return {
        QStringLiteral("Search Help"),
        {{QStringLiteral("🔍 General Search (Enabled)"),
          {QStringLiteral("• Searches across all mind map titles"),
           QStringLiteral("• Shows results where any part of the title matches your search term"),
           QStringLiteral("• Example: Searching \"anatomy\" finds all mind maps with \"anatomy\" in their "
                          "title")}},
         {QStringLiteral("🎯 Specific Search (Disabled)"),
          {QStringLiteral("• \"Start\" option:"),
           QStringLiteral("    - Finds mind maps where the title begins with your search term"),
           QStringLiteral("    - Example: \"Cardio\" finds \"Cardiology\" but not \"Neurocardiology\""),
           QStringLiteral("• \"Anywhere\" option:"),
           QStringLiteral("    - Finds mind maps containing your term anywhere in the title"),
           QStringLiteral("    - Example: \"Cardio\" finds both \"Cardiology\" and \"Neurocardiology\"")}},
         {QStringLiteral("Mind Map Features:"),
          {QStringLiteral("• Pinch to zoom and pan around mind maps"),
           QStringLiteral("• Save favorite mind maps using the heart icon"),
           QStringLiteral("• Access saved mind maps from the Favorites button"),
           QStringLiteral("• Download additional mind maps using the Manager"),
           QStringLiteral("• Interactive viewing with smooth zooming and panning")}}}};
}

} // namespace

// Static because the constructor calls it for the base class's argument, before the object itself
// exists. The file name and the EmptyText form must stay the same as those in openFavorites, or
// the heart and the dialog would no longer agree on the stored titles.
FavouriteHeartConfig MindMapButton::config() {
    FavouriteHeartConfig c;
    c.fileName = QString::fromLatin1(mindmaps::kFavouritesFile);
    c.values = FavouritesFile::Values::EmptyText;
    c.addedText = QStringLiteral("This image has been added to your favorites!");
    c.removedText = QStringLiteral("This image has been removed from your favorites!");
    c.durationMs = kUniquemindmapsearchpageSnackMs;
    c.readErrorPrefix = QStringLiteral("Error: ");
    c.readErrorMs = kUniquemindmapsearchpageSnackMs;
    c.saveErrorMs = kUniquemindmapsearchpageSnackMs;
    return c;
}

MindMapButton::MindMapButton(const QString& title, bool disabled, QWidget* parent)
    : FavouriteHeart(config(), title, parent) {
    setObjectName("MindMapButton");
    setEnabled(!disabled);
}

MindMapButton::~MindMapButton() = default;

// The order matters: _refresh uses the barrier, the favourites button and the heart without a null
// check, so it comes after all three are made. The loading is left to a timer bound to the page,
// so the page can appear first.
UniqueMindmapSearchPage::UniqueMindmapSearchPage(HttpClient& http, QWidget* parent, int loadDelayMs,
                                                 int pauseMs)
    : Page(parent)
    , _http(http)
    , _pauseMs(pauseMs) {
    setObjectName("UniqueMindmapSearchPage");
    setTitle(QStringLiteral("Mind Map Viewer"));
    addTextButton(QStringLiteral("Manager"), [this] { _openManager(); })->setObjectName("managerButton");
    addHelpButton(QStringLiteral("Search Help"), [this] {
        _showMindMapSearchHelpDialog();
    })->setObjectName("helpButton");

    // Built from the page down, each widget made where it stays (a subtree moved in later would be
    // styled again).
    _body = new QWidget(this);
    auto* lay = new QVBoxLayout(_body);
    lay->setContentsMargins(Spacing::l, Spacing::s, Spacing::l, 0);
    const TitleSearch search = makeTitleSearch(_body, QStringLiteral("mindMapSearch"),
                                               QStringLiteral("Search Mind Map"), globalMindmapFromBeginning);
    _controls = search.controls;
    _field = search.field;
    // The setting is written back to the global because makeTitleSearch takes its starting value
    // from there when the page is built again.
    connect(_controls, &SearchControls::redrawRequested, this,
            [this] { globalMindmapFromBeginning = _controls->mode().searchFromBeginning; });
    // The field runs this once typing has paused, so the search mode and the loaded list are read
    // as they are then, not as they were at the keystroke.
    _field->setSuggestionsCallback([this](const QString& query) { return suggestionsFor(query); });
    connect(_field, &TypeAheadField::suggestionSelected, this,
            [this](const QString& title) { chooseTitle(title); });
    lay->addWidget(_controls);
    lay->addWidget(_buildViewerArea(), 1);
    setBody(_body);

    _barrier = new LoadingBarrier(_body);
    _refresh();
    // A page closed before the delay has passed never starts its loading.
    QTimer::singleShot(loadDelayMs, this, &UniqueMindmapSearchPage::_loadImageFiles);
}

// The loading flag outlives the page, and the handler that clears it is bound to the page and no
// longer runs once the page is gone. A loader that has already finished has cleared the flag
// itself; _loader turns null when it is deleted, hence the null check.
UniqueMindmapSearchPage::~UniqueMindmapSearchPage() {
    // A loading cut short by the closing ends here; the next opening starts without the barrier.
    if (_loader && _loader->isRunning())
        globalMindmapLoading = false;
}

// Returns one grid cell holding two layers: the stack with the placeholder and the viewer, and the
// button row above its lower right corner.
QWidget* UniqueMindmapSearchPage::_buildViewerArea() {
    auto* area = new QWidget(_body);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, Spacing::s, 0, 0);

    _stack = new QStackedWidget(area);
    auto* placeholder = new QWidget(_stack);
    placeholder->setObjectName("placeholder");
    auto* pl = new QVBoxLayout(placeholder);
    pl->addStretch(1);
    auto* picture = new QLabel(placeholder);
    picture->setAlignment(Qt::AlignCenter);
    // Decoding the picture is not the UI thread's work: the placeholder shows it once it is read.
    // Decoded in the form a pixmap keeps, so that taking it in is no conversion either.
    _placeholderRead.run(
        [] {
            // A QImage may be made and converted on a worker thread; the QPixmap is made from it
            // afterwards, in the second callback.
            return QImage(QStringLiteral(":/assets/placeholder.png"))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        },
        [picture](QImage image) { picture->setPixmap(QPixmap::fromImage(std::move(image))); });
    pl->addWidget(picture);
    pl->addSpacing(Spacing::panel);
    auto* text =
        new QLabel(QStringLiteral("Select a Mind Map to view\nMake sure to download the package from the "
                                  "manager if there are not any."),
                   placeholder);
    text->setObjectName("placeholderText");
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    pl->addWidget(text);
    pl->addStretch(1);
    _viewer = new ZoomPanViewer(_stack);
    // The first widget added to an empty stack becomes the current one, so the placeholder must go
    // in before the viewer.
    _stack->addWidget(placeholder);
    _stack->addWidget(_viewer);
    grid->addWidget(_stack, 0, 0);

    auto* row = new QWidget(area);
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, Spacing::snug, Spacing::snug);
    rl->setSpacing(Spacing::snug);
    _favorites = new QPushButton(Icons::material("favorite"), QStringLiteral("Favorites"), row);
    _favorites->setObjectName("favoritesButton");
    _favorites->setCursor(Qt::PointingHandCursor);
    connect(_favorites, &QPushButton::clicked, this, &UniqueMindmapSearchPage::openFavorites);
    // The heart starts with the title last put in the global, which can come from an earlier page,
    // while the stack starts on the placeholder.
    _heart = new MindMapButton(globalMindmapTitle, !globalMindmapPackageFound, row);
    rl->addWidget(_favorites);
    rl->addWidget(_heart);
    // Same cell as the stack. The row is created later and so lies on top; its alignment keeps it
    // at its own size, which leaves the rest of the viewer open to dragging and zooming.
    grid->addWidget(row, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    return area;
}

// Raises the barrier, then follows the loader's signals: packageFound enables the buttons,
// published hands over the list, finished lowers the barrier. Since the loader pauses after each
// mind map, 100 of them at the default 50 ms add 5 seconds of pauses to the time the barrier is
// up.
void UniqueMindmapSearchPage::_loadImageFiles() {
    globalMindmapLoading = true;
    _refresh();
    auto* loader = new MindmapPackageLoader(this, _pauseMs);
    _loader = loader;
    connect(loader, &MindmapPackageLoader::packageFound, this, [this](bool found) {
        globalMindmapPackageFound = found;
        _refresh();
    });
    // From the first publication on, the page holds the loader's growing list itself.
    connect(loader, &MindmapPackageLoader::published, this, [this, loader](int) {
        // Later publications grow the list the page already holds, so searches see new titles
        // without copying. Until the first one, _mindmaps is the empty list made with the page and
        // can be dereferenced.
        _mindmaps = loader->images();
        _refresh();
    });
    connect(loader, &MindmapPackageLoader::finished, this, [this, loader](const QString& error) {
        if (!error.isEmpty())
            SnackBar::showMessage(this, error, kLoadErrorMs);
        // Cleared after a failure as well as a success, otherwise the barrier would stay up after
        // an error.
        globalMindmapLoading = false;
        _refresh();
        // Deletion is deferred because the loader is still emitting the signal that runs this
        // handler.
        loader->deleteLater();
        Q_EMIT loadingFinished();
    });
    // Started after the connections are made, so that no early signal is missed.
    loader->start();
}

// Brings the widgets in line with the two global flags; safe to repeat, as it changes nothing
// else.
void UniqueMindmapSearchPage::_refresh() {
    _barrier->setVisible(globalMindmapLoading);
    _favorites->setEnabled(globalMindmapPackageFound);
    _heart->setEnabled(globalMindmapPackageFound);
}

bool UniqueMindmapSearchPage::showsPicture() const {
    return _stack->currentWidget() == _viewer;
}

// Without a package it tells the user where to get one and returns an empty list, which the field
// shows as its "No items found!" row.
QStringList UniqueMindmapSearchPage::suggestionsFor(const QString& query) {
    if (!globalMindmapPackageFound) {
        SnackBar::showMessage(this,
                              QStringLiteral("No mindmaps file found. Please download it from the Manager."),
                              kNoPackageMs);
        return {};
    }
    const SearchMode& mode = _controls->mode();
    QStringList out;
    // The search answers with positions in the loaded list, which are turned into titles here.
    for (int i : mindmapSuggestions(*_mindmaps, query, mode.generalSearch, mode.searchFromBeginning))
        out << (*_mindmaps)[i].title;
    return out;
}

// The picture is set before the stack switches, so the previous one does not flash up. If the
// viewer gets its real size only when shown, its resizeEvent fits the picture again. Bytes that
// cannot be decoded still count as a choice: the viewer shows its notice and the heart takes the
// title.
void UniqueMindmapSearchPage::_updateSelectedImage(const QByteArray& picture, const QString& title) {
    globalMindmapTitle = title;
    _viewer->setPicture(picture); // a fresh view each time, also for the same mind map
    _stack->setCurrentWidget(_viewer);
    _heart->setName(title);
}

// Works by title alone: if two mind maps share a title, choosing either suggestion opens the
// first. An unknown title leaves the picture, the heart and the global title as they were.
bool UniqueMindmapSearchPage::chooseTitle(const QString& title) {
    const int i = findMindmap(*_mindmaps, title);
    if (i < 0)
        return false;
    const ImageFile image = (*_mindmaps)[i];
    _updateSelectedImage(image.bytes, image.title);
    return true;
}

void UniqueMindmapSearchPage::openFavorites() {
    const FavouritesFile file(QString::fromLatin1(mindmaps::kFavouritesFile),
                              FavouritesFile::Values::EmptyText);
    // The dialog's callback holds the page weakly, since it may be called after the page has
    // closed.
    FavouritesDialog::showFavourites(
        this, file, [page = QPointer<UniqueMindmapSearchPage>(this)](const QString& name) {
            if (page)
                page->chooseTitle(name); // a title the package no longer holds changes nothing
        });
}

void UniqueMindmapSearchPage::_showMindMapSearchHelpDialog() {
    SearchHelpDialog::showHelp(this, mindMapHelp());
}

// Does nothing when the page is not inside a navigator. The new page gets the HTTP client by
// reference, so the client must outlive both pages.
void UniqueMindmapSearchPage::_openManager() {
    if (Navigator* nav = Navigator::of(this))
        nav->pushReplacement(new UpdateMindmaps(_http));
}

} // namespace tolvanex
