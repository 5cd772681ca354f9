#pragma once

#include "core/update/updater.h"
#include "ui/kit/page.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QScrollArea;

namespace tolvanex {

class FeatureCard;
class SlideInDrawer;

// The home page: eight feature cards that open the features by route name, an app bar with the drawer
// and theme-picker buttons, and the slide-in drawer. It also connects the self-updater to the screen:
// offers of a downloaded installer open the update-ready dialog, and the updater's start-up work runs
// once, when the page first shows. The updater may be null (no self-update).
//
// The program's first frame shows the page's background alone: the content (app bar, cards, drawer) is
// built on the turn after it, or at once when anything asks for a part of it before that. Its build first
// finishes the program font's load (finishProgramFontLoad), as it is the first text the program draws.
class MainPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainPage)
public:
    static constexpr int wideWidth = 800; // window widths above this show four columns

    explicit MainPage(Updater* updater, QWidget* parent = nullptr);
    ~MainPage() override;

    Updater* updater() const { return _updater; }
    // The parts of the content build it when it is not there yet.
    SlideInDrawer* drawer();
    // The drawer panel's content area, with its content built.
    QWidget* drawerPanel();
    // What fills the drawer panel. It is built once the page's first frame is out, or when the panel is
    // first shown or asked for before that.
    void setDrawerContent(std::function<void(QWidget* panel)> build);
    Page* home();
    // Whether the content has been built.
    bool isBuilt() const { return _home != nullptr; }

    QList<FeatureCard*> cards();
    int columnCount();

    // Grid columns for a window of the given width in logical pixels.
    static int crossAxisCountFor(int windowWidth) { return windowWidth > wideWidth ? 4 : 2; }

protected:
    // Opens the update-ready dialog for an installer the updater offers.
    virtual void _showUpdateReadyDialog(const QString& fileName, const QString& version);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FeatureCard* _buildMenuItem(const QString& label, const QString& route);
    int _getCrossAxisCount(const QWidget* context) const;
    QWidget* _buildGrid(QWidget* parent);
    void _layoutGrid();
    void _setupUpdateListeners();
    void _checkForDownloadedUpdate();
    void _buildContent();
    void _buildDrawerContent();

    QPointer<Updater> _updater;
    SlideInDrawer* _drawerController = nullptr;
    QWidget* _drawerPanel = nullptr;
    std::function<void(QWidget*)> _drawerContent; // until it has been built
    Page* _home = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _grid = nullptr;
    QList<FeatureCard*> _cards;
    int _columns = 2;
    bool _updaterStarted = false;
};

} // namespace tolvanex
