#pragma once

#include "core/shell/workspacerules.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <functional>

class QHBoxLayout;
class QGridLayout;
class QToolButton;

namespace tolvanex {

class Services;
class SpeedDial;

// The pages the two workspace modes can host. A page is built only when its entry is chosen.
namespace PageCatalogue {
using Factory = std::function<Page*()>;
Factory factory(CataloguePage page, Services& services);
} // namespace PageCatalogue

// A nested navigator whose route generator answers every request with a fresh page of its own kind,
// so what a hosted page opens stays inside its tab or window.
Navigator* makeNavigatorPage(const PageCatalogue::Factory& initialPage, QWidget* parent = nullptr);

// One tab of productive mode.
struct PageData {
    QString name;
    QPointer<Navigator> page;
};

// A tabbed workspace filling the window: each tab hosts a catalogue page in a nested navigator of its
// own, all kept alive; a bottom tab bar and a draggable speed dial.
class ProductiveMode : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductiveMode)
public:
    explicit ProductiveMode(Services& services, QWidget* parent = nullptr);
    ~ProductiveMode() override;

    int tabCount() const { return int(_pages.size()); }
    int currentIndex() const { return _currentIndex; }
    QString tabName(int i) const { return _pages.at(i).name; }
    Navigator* tabNavigator(int i) const { return _pages.at(i).page; }
    QWidget* tabBar() const { return _bar; }
    SpeedDial* speedDial() const { return _dial; }
    QPointF dialPosition() const { return {_dialLeft, _dialTop}; }

    void setCurrentIndex(int i);
    // Adds a tab for the label unless one is open (then says so).
    void _addPage(const QString& name, const PageCatalogue::Factory& page);
    void _closePageAtIndex(int i);
    void _closeOtherPages(int i);
    void _closeActivePage();
    void _showPageSelectionDialog();
    void _showTabContextMenu(int i);
    void _showExitConfirmation();
    // Where a dragged dial lands when released with its top-left at `dropped` (this page's coordinates).
    void _dropDial(QPointF dropped);
    static QString _getTabIcon(const QString& label) { return tabIconName(label); }

    void requestLeave(std::function<void(bool)> decide) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _rebuild();
    void _addTab(const QString& name, const PageCatalogue::Factory& page);
    void _showCurrentTab();
    void _hideCoveredTabs();
    void _buildCustomNavigationBar();
    void _leave();
    void _placeDial();
    // The exit question, from the back action (`fromBack`) or from the speed dial.
    void _exitDialog(bool fromBack, std::function<void(bool)> answer);

    Services& _services;
    QList<PageData> _pages;
    int _currentIndex = 0;
    double _dialTop = 50;
    double _dialLeft = 50;
    QWidget* _stack = nullptr;
    QGridLayout* _stackLayout = nullptr;
    QPointer<QWidget> _coverPending; // the tab just shown, until its first frame
    QWidget* _bar = nullptr;
    QHBoxLayout* _barLayout = nullptr;
    SpeedDial* _dial = nullptr;
    QPoint _dragGrab{-1, -1};
    bool _dragging = false;
    bool _exitConfirmed = false;
};

class FloatingWindow;

// In-app windows, each hosting a catalogue page in a nested navigator of its own; the window pressed
// last lies on top.
class floating_mode : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(floating_mode)
public:
    struct NamedWindow {
        QString name;
        QPointer<FloatingWindow> window;
    };

    explicit floating_mode(Services& services, QWidget* parent = nullptr);
    ~floating_mode() override;

    // Stacking order, lowest first.
    const QList<NamedWindow>& windows() const { return _windows; }
    QWidget* area() const { return _area; }

    void _addFloatingWindow(const PageCatalogue::Factory& page, const QString& label);
    void _bringToFront(FloatingWindow* window);
    void _closeWindow(FloatingWindow* window);
    void _showActiveWindowsDialog();
    void _showPageSelectionDialog();
    void _onWillPop(std::function<void(bool)> answer);

    void requestLeave(std::function<void(bool)> decide) override { _onWillPop(std::move(decide)); }

private:
    Services& _services;
    QWidget* _area = nullptr;
    QList<NamedWindow> _windows;
};

// One in-app window: a title bar (lock, grip, close) over its nested navigator, four corner handles in
// resize mode. Any press inside it, on any descendant, brings it to the front.
class FloatingWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingWindow)
public:
    FloatingWindow(const PageCatalogue::Factory& page, QWidget* area);
    ~FloatingWindow() override;

    Navigator* navigator() const { return _navigator; }
    QRectF geometryF() const { return _geometry; }
    bool isLocked() const { return _locked; }
    bool isResizing() const { return _resizing; }
    QToolButton* lockButton() const { return _lock; }
    QToolButton* closeButton() const { return _close; }
    QWidget* titleBar() const { return _title; }
    QWidget* handle(Corner corner) const { return _handles[int(corner)]; }

    void toggleLock();
    void toggleResizeMode();
    void moveBy(double dx, double dy);
    void resizeBy(Corner corner, double dx, double dy);

Q_SIGNALS:
    void pressed();
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void _watch(QObject* object);
    void _apply();
    int _cornerOf(const QObject* object) const; // 4: not a handle

    QRectF _geometry = initialFloatingGeometry();
    bool _locked = false;
    bool _resizing = false;
    QWidget* _title = nullptr;
    QToolButton* _lock = nullptr;
    QToolButton* _close = nullptr;
    Navigator* _navigator = nullptr;
    QPointer<QWidget> _handles[4];
    QPointF _dragFrom;
    QObject* _dragSource = nullptr;
};

} // namespace tolvanex
