#pragma once

// The browser's tab bar in its two layouts and the tab overview of the compact one. They show what the
// page hands them (one TabLook per tab) and report taps; the page owns the tabs and decides.

#include "ui/kit/bottomsheet.h"

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

class QLabel;
class QToolButton;

namespace tolvanex {

// What a tab shows of itself.
struct TabLook {
    QString title; // "New Tab" for the blank page
    QString url;
    bool loading = false;
    bool current = false;
    QIcon siteIcon;           // the web engine's icon for the page; null: the keyword icon
    QPixmap screenshot;       // the last picture of the page; null: the placeholder
    bool rightToLeft = false; // the page is written right to left: its preview keeps the right side
};

// The tab's site icon at size px in white: the engine's icon when there is one, else the keyword icon.
QPixmap siteIconPixmap(const TabLook& tab, int size, qreal devicePixelRatio);
// The placeholder colour of a tab's preview.
QColor tabColor(const QString& url);

// The desktop strip: 50 px high, scrolls sideways; one item per tab, then an "add" button.
class DesktopTabStrip : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopTabStrip)
public:
    static constexpr int barHeight = 50;
    explicit DesktopTabStrip(QWidget* parent = nullptr);
    ~DesktopTabStrip() override;
    void setTabs(const QList<TabLook>& tabs);
    // The items, in tab order (objectName "tabItem"); each has a "closeTab" button when several tabs are
    // open.
    QList<QWidget*> items() const { return _items; }
    QToolButton* addButton() const { return _add; }

Q_SIGNALS:
    void switchRequested(int index);
    void closeRequested(int index);
    void addRequested();

private:
    QWidget* _row = nullptr;
    QList<QWidget*> _items;
    QToolButton* _add = nullptr;
};

// The compact bar: the overview button and a box with the current tab and its position.
class CompactTabBar : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompactTabBar)
public:
    explicit CompactTabBar(QWidget* parent = nullptr);
    ~CompactTabBar() override;
    void setTabs(const QList<TabLook>& tabs);
    QString titleText() const;
    QString positionText() const; // "<current + 1>/<count>"

Q_SIGNALS:
    void overviewRequested();

private:
    class CurrentBox;
    CurrentBox* _box = nullptr;
};

// The overview sheet: 80 % of the window's height, a header with the tab count, "add" and "close", and
// a two-column grid of cards with page previews.
class TabOverviewSheet : public BottomSheet {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabOverviewSheet)
public:
    explicit TabOverviewSheet(QWidget* anyWidgetInWindow);
    ~TabOverviewSheet() override;
    void setTabs(const QList<TabLook>& tabs);
    QString headerText() const;
    QList<QWidget*> cards() const; // objectName "tabCard", each with a "closeBadge" child

Q_SIGNALS:
    // The sheet has closed itself first for switchRequested and addRequested.
    void switchRequested(int index);
    void closeRequested(int index);
    void addRequested();

private:
    class Grid;
    QLabel* _header = nullptr;
    Grid* _grid = nullptr;
};

} // namespace tolvanex
