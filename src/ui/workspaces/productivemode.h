#pragma once

#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/workspaces/pagecatalogue.h"

#include <QPointF>
#include <QPointer>
#include <functional>

class QHBoxLayout;
class QGridLayout;

namespace tolvanex {

class Services;
class SpeedDial;
class TabItem;

// One tab of productive mode.
struct PageData {
    QString name;
    QString icon; // its tab's material icon
    QPointer<Navigator> page;
    QPointer<TabItem> tab; // its tab in the bar, made once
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
    // Adds a tab for the entry's page unless one of its label is open (then says so); `page` builds it
    // in place of the entry's row.
    void _addPage(const CatalogueEntry& entry);
    void _addPage(const CatalogueEntry& entry, const PageCatalogue::Factory& page);
    void _closePageAtIndex(int i);
    void _closeOtherPages(int i);
    void _closeActivePage();
    void _showPageSelectionDialog();
    void _showTabContextMenu(int i);
    void _showExitConfirmation();
    // Where a dragged dial lands when released with its top-left at `dropped` (this page's coordinates).
    void _dropDial(QPointF dropped);

    void requestLeave(std::function<void(bool)> decide) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _rebuild();
    void _addTab(const CatalogueEntry& entry, const PageCatalogue::Factory& page);
    void _showCurrentTab();
    void _hideCoveredTabs();
    void _buildCustomNavigationBar();
    // The tab's position, -1 once it has been closed.
    int _indexOf(const Navigator* page) const;
    // Deletes a closed page with its tab.
    static void _dropPage(const PageData& closed);
    // Leaves the mode once every tab's pages have agreed (Navigator::requestClose).
    void _leave();
    void _leaveAsked();
    // Asks the tabs' pages in turn, each tab shown while it is asked; closeThem(true) once all have
    // agreed, closeThem(false) at the first that refuses.
    void _askTabs(QList<QPointer<Navigator>> tabs, std::function<void(bool)> closeThem);
    // Asks `tabs`; once they agree, `act` runs with the index `anchor` has then (not at all once it is gone).
    void _askTabsThenAt(QList<QPointer<Navigator>> tabs, QPointer<Navigator> anchor,
                        std::function<void(int at)> act);
    void _askTabsFrom(QPointer<Navigator> wasShown, QList<QPointer<Navigator>> tabs,
                      std::function<void(bool)> closeThem);
    void _askEveryTab(std::function<void(bool)> then);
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

} // namespace tolvanex
