#pragma once

// The mind-map page: a type-ahead search over the titles of the downloaded mind-map package, the chosen
// picture in a zoom-and-pan viewer (the placeholder until one is chosen), favourite titles through the
// heart and the favourites dialog, and the "Manager" button that replaces the page with the package
// manager. The package loads 500 ms after the page opens, one mind map at a time, behind a barrier that
// leaves the app bar usable.

#include "core/base/latestresult.h"
#include "core/mindmaps/mindmappackage.h"
#include "ui/common/favouriteheart.h"
#include "ui/kit/page.h"

#include <QImage>
#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tolvanex {

class HttpClient;
class LoadingBarrier;
class MindmapPackageLoader;
class SearchControls;
class TypeAheadField;
class ZoomPanViewer;

// The mind-map heart: favoritemindmapsbs.json (empty values), its texts shown for 1 s; a tap without
// a title does nothing. It reads the stored state as soon as it shows, also while disabled, so it is
// right the moment it turns enabled.
class MindMapButton : public FavouriteHeart {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MindMapButton)
public:
    MindMapButton(const QString& title, bool disabled, QWidget* parent = nullptr);
    ~MindMapButton() override;
    static FavouriteHeartConfig config();
};

class UniqueMindmapSearchPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UniqueMindmapSearchPage)
public:
    static constexpr int kStartDelayMs = 500;

    // http: the client the package manager downloads through. loadDelayMs: the wait before the loading
    // starts; pauseMs: the loader's pause after each mind map.
    explicit UniqueMindmapSearchPage(HttpClient& http, QWidget* parent = nullptr,
                                     int loadDelayMs = kStartDelayMs, int pauseMs = 50);
    ~UniqueMindmapSearchPage() override;

    const ImageFileList& loadedMindmaps() const { return *_mindmaps; }
    bool showsPicture() const;
    ZoomPanViewer* viewer() const { return _viewer; }
    MindMapButton* heart() const { return _heart; }
    TypeAheadField* searchField() const { return _field; }
    SearchControls* searchControls() const { return _controls; }
    QPushButton* favoritesButton() const { return _favorites; }
    LoadingBarrier* barrier() const { return _barrier; }

    // The suggestions for a query as typed, with the current search mode.
    QStringList suggestionsFor(const QString& query);
    // Shows a chosen mind map.
    void _updateSelectedImage(const QByteArray& picture, const QString& title);
    // Chooses the first loaded mind map with this title; false when none has it.
    bool chooseTitle(const QString& title);
    void openFavorites();

Q_SIGNALS:
    void loadingFinished();

private:
    void _loadImageFiles();
    void _showMindMapSearchHelpDialog();
    void _openManager();
    void _refresh();
    QWidget* _buildViewerArea();

    HttpClient& _http;
    int _pauseMs;
    std::shared_ptr<ImageFileList> _mindmaps = std::make_shared<ImageFileList>();
    QPointer<MindmapPackageLoader> _loader;
    SearchControls* _controls = nullptr;
    TypeAheadField* _field = nullptr;
    QStackedWidget* _stack = nullptr;
    ZoomPanViewer* _viewer = nullptr;
    QPushButton* _favorites = nullptr;
    MindMapButton* _heart = nullptr;
    LoadingBarrier* _barrier = nullptr;
    QWidget* _body = nullptr;
    LatestResult<QImage> _placeholderRead{this}; // the placeholder's picture, decoded on a worker
};

} // namespace tolvanex
