#include "ui/workspaces/productivemode.h"

#include "core/workspaces/workspacerules.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/bottomsheet.h"
#include "ui/kit/darkpanel.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/speeddial.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/workspaces/tabitem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvanex {

ProductiveMode::ProductiveMode(Services& services, QWidget* parent)
    : Page(parent)
    , _services(services) {
    setObjectName(QStringLiteral("productiveMode"));
    setTitle(QStringLiteral("Productive Mode"));
    setAppBarVisible(false);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The tabs' navigators lie on one another; only the current one and, until it has been painted over,
    // the one shown before it are visible.
    _stack = new QWidget;
    _stack->setObjectName(QStringLiteral("productiveTabs"));
    _stackLayout = new QGridLayout(_stack);
    _stackLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_stack, 1);
    _bar = new QWidget;
    _bar->setObjectName(QStringLiteral("productiveTabBar"));
    _bar->setFixedHeight(ControlSize::tabBar);
    auto* barRow = new QHBoxLayout(_bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(0);
    auto* strip = new QWidget;
    strip->setFixedWidth(ControlSize::tabStrip);
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, Theme::current().primary);
    strip->setPalette(stripPalette);
    barRow->addWidget(strip);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(scroll, Variant::transparent);
    auto* tabs = new QWidget;
    _barLayout = new QHBoxLayout(tabs);
    _barLayout->setContentsMargins(Spacing::xs, 0, Spacing::xs, 0);
    _barLayout->setSpacing(Spacing::xs);
    scroll->setWidget(tabs);
    barRow->addWidget(scroll, 1);
    column->addWidget(_bar);
    setBody(body);

    _dial = new SpeedDial(this);
    _dial->setObjectName(QStringLiteral("productiveDial"));
    _dial->addChild(QStringLiteral("add"), QStringLiteral("Add a page"),
                    [this] { _showPageSelectionDialog(); });
    _dial->addChild(QStringLiteral("close"), QStringLiteral("Close this page"),
                    [this] { _closeActivePage(); });
    _dial->addChild(
        QStringLiteral("exit_to_app"), QStringLiteral("Exit Productive Mode"),
        [this] { _showExitConfirmation(); }, Named::exitAction);
    _dial->mainButton()->installEventFilter(this);

    // The browser's tab first, which the picker does not offer, with its row's icon.
    const QList<RegisteredPage> pages = registeredPages();
    const RegisteredPage* web = registeredPage(pages, QStringLiteral("web"));
    _addTab({QStringLiteral("Web"), QStringLiteral("web"), web ? web->tabIcon : QString()},
            PageCatalogue::factory(QStringLiteral("web"), services));
    _rebuild();
}

ProductiveMode::~ProductiveMode() = default;

void ProductiveMode::setCurrentIndex(int i) {
    if (i < 0 || i >= _pages.size())
        return;
    _currentIndex = i;
    _rebuild();
}

void ProductiveMode::_addPage(const CatalogueEntry& entry) {
    _addPage(entry, PageCatalogue::factory(entry.id, _services));
}

void ProductiveMode::_addPage(const CatalogueEntry& entry, const PageCatalogue::Factory& page) {
    for (const PageData& d : std::as_const(_pages))
        if (d.name == entry.label) {
            SnackBar::showMessage(this, entry.label + QStringLiteral(" is already open"), 4000, {}, true);
            return;
        }
    _addTab(entry, page);
    _rebuild();
}

void ProductiveMode::_addTab(const CatalogueEntry& entry, const PageCatalogue::Factory& page) {
    Navigator* nav = makeNavigatorPage(page, _stack);
    nav->hide(); // shown when it becomes the current tab
    _stackLayout->addWidget(nav, 0, 0);
    _pages.append({entry.label, entry.tabIcon, nav, {}});
}

void ProductiveMode::_closePageAtIndex(int i) {
    if (i < 0 || i >= _pages.size())
        return;
    const QPointer<Navigator> tab = _pages.at(i).page;
    _askTabsThenAt({tab}, tab, [this](int at) {
        const TabsAfter after = closeTabAt(int(_pages.size()), _currentIndex, at);
        if (after.leave)
            return _leaveAsked(); // its pages have agreed
        _dropPage(_pages.takeAt(at));
        _currentIndex = after.current;
        _rebuild();
    });
}

void ProductiveMode::_closeOtherPages(int i) {
    if (i < 0 || i >= _pages.size())
        return;
    const QPointer<Navigator> keep = _pages.at(i).page;
    QList<QPointer<Navigator>> others;
    for (const PageData& d : std::as_const(_pages))
        if (d.page != keep)
            others << d.page;
    _askTabsThenAt(others, keep, [this](int at) {
        const TabsAfter after = closeOtherTabs(int(_pages.size()), _currentIndex, at);
        QList<PageData> kept;
        for (int k = 0; k < _pages.size(); ++k) {
            if (after.kept.contains(k))
                kept << _pages.at(k);
            else
                _dropPage(_pages.at(k));
        }
        _pages = kept;
        _currentIndex = after.current;
        _rebuild();
    });
}

void ProductiveMode::_askTabsThenAt(QList<QPointer<Navigator>> tabs, QPointer<Navigator> anchor,
                                    std::function<void(int at)> act) {
    QPointer<ProductiveMode> self(this);
    _askTabs(std::move(tabs), [self, anchor, act = std::move(act)](bool agreed) {
        if (!agreed || !self)
            return;
        if (const int at = self->_indexOf(anchor); at >= 0)
            act(at);
    });
}

void ProductiveMode::_closeActivePage() {
    if (_pages.isEmpty())
        return;
    _closePageAtIndex(_currentIndex);
}

void ProductiveMode::_askTabs(QList<QPointer<Navigator>> tabs, std::function<void(bool)> closeThem) {
    _askTabsFrom(_pages.value(_currentIndex).page, std::move(tabs), std::move(closeThem));
}

void ProductiveMode::_askTabsFrom(QPointer<Navigator> wasShown, QList<QPointer<Navigator>> tabs,
                                  std::function<void(bool)> closeThem) {
    // Each tab's pages are asked in turn, the tab shown while they are (a page asks over what it shows);
    // the first that refuses keeps every tab, shown where it refused. Once all agree, the tab shown
    // before is current again, for the closing to go on from there.
    while (!tabs.isEmpty() && !tabs.first())
        tabs.removeFirst();
    if (tabs.isEmpty()) {
        if (const int was = _indexOf(wasShown); was >= 0 && was != _currentIndex)
            setCurrentIndex(was);
        return closeThem(true);
    }
    const QPointer<Navigator> tab = tabs.takeFirst();
    const int at = _indexOf(tab);
    if (at != _currentIndex)
        setCurrentIndex(at);
    QPointer<ProductiveMode> self(this);
    tab->requestClose([self, wasShown, tabs, closeThem = std::move(closeThem)](bool agreed) {
        if (!self)
            return;
        if (agreed)
            self->_askTabsFrom(wasShown, tabs, closeThem);
        else
            closeThem(false);
    });
}

void ProductiveMode::_showPageSelectionDialog() {
    QPointer<ProductiveMode> self(this);
    PageCatalogue::showPicker(this, QStringLiteral("productivePicker"), productiveCatalogue(), true,
                              [self](const CatalogueEntry& entry) {
                                  if (self)
                                      self->_addPage(entry);
                              });
}

void ProductiveMode::_showTabContextMenu(int i) {
    if (i < 0 || i >= _pages.size())
        return;
    auto* sheet = new BottomSheet(this);
    sheet->setObjectName(QStringLiteral("tabContextMenu"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const auto item = [&](const QString& icon, const QString& text, std::function<void()> action) {
        auto* b = new QPushButton(Icons::material(icon, Theme::current().text), text);
        b->setObjectName(AlertDialog::buttonObjectName(text));
        setVariant(b, Variant::text);
        connect(b, &QPushButton::clicked, sheet, [sheet, action] {
            sheet->dismiss();
            action();
        });
        column->addWidget(b);
    };
    // The menu is for its tab, wherever that tab then stands; it goes when the tab does.
    QPointer<ProductiveMode> self(this);
    const QPointer<Navigator> tab = _pages.at(i).page;
    if (tab)
        connect(tab, &QObject::destroyed, sheet, [sheet] { sheet->dismiss(); });
    item(QStringLiteral("close"), QStringLiteral("Close Tab"), [self, tab] {
        if (self && tab)
            self->_closePageAtIndex(self->_indexOf(tab));
    });
    item(QStringLiteral("close"), QStringLiteral("Close Other Tabs"), [self, tab] {
        if (self && tab)
            self->_closeOtherPages(self->_indexOf(tab));
    });
    item(QStringLiteral("add"), QStringLiteral("New Tab"), [self] {
        if (self)
            self->_showPageSelectionDialog();
    });
    sheet->setContent(content);
    sheet->open();
}

void ProductiveMode::_exitDialog(bool fromBack, std::function<void(bool)> answer) {
    DarkPanel::Question q;
    q.title = QStringLiteral("Exit Productive Mode?");
    q.text =
        QStringLiteral("All productive mode pages will be closed and you'll return to the main interface.");
    q.actions = {QStringLiteral("Cancel"), QStringLiteral("Exit")};
    q.exitIcon = true;
    // From the back action in red, from the speed dial in white and the primary colour.
    q.badge = fromBack ? Variant::badgeDanger : Variant::badge;
    q.mainVariant = fromBack ? Variant::dangerFilled : Variant::filled;
    q.destructive = true; // the pages go with what they hold: Enter cancels
    DarkPanel::ask(this, QStringLiteral("productiveExit"), q, [answer](int choice) { answer(choice == 1); });
}

void ProductiveMode::_showExitConfirmation() {
    QPointer<ProductiveMode> self(this);
    _exitDialog(false, [self](bool exit) {
        if (exit && self)
            self->_leave();
    });
}

void ProductiveMode::requestLeave(std::function<void(bool)> decide) {
    if (_exitConfirmed)
        return decide(true);
    // Back goes back within the current tab while it has pages to go back to, wherever the focus is
    // (the tab bar included); only from a tab's first page does it ask to leave the mode.
    if (Navigator* tab = _pages.value(_currentIndex).page; tab && tab->canPop()) {
        tab->pop();
        return decide(false);
    }
    // The back action's question (_onWillPop), then every tab's pages.
    QPointer<ProductiveMode> self(this);
    _exitDialog(true, [self, decide = std::move(decide)](bool exit) {
        if (!self || !exit)
            return decide(false);
        self->_askEveryTab([self, decide](bool agreed) {
            if (self && agreed)
                self->_exitConfirmed = true;
            decide(agreed);
        });
    });
}

void ProductiveMode::_askEveryTab(std::function<void(bool)> then) {
    // The tab shown first: most often the one whose page asks.
    QList<QPointer<Navigator>> tabs;
    if (Navigator* shown = _pages.value(_currentIndex).page)
        tabs << shown;
    for (const PageData& d : std::as_const(_pages))
        if (d.page && d.page != _pages.value(_currentIndex).page)
            tabs << d.page;
    _askTabs(tabs, std::move(then));
}

void ProductiveMode::_leave() {
    QPointer<ProductiveMode> self(this);
    _askEveryTab([self](bool agreed) {
        if (self && agreed)
            self->_leaveAsked();
    });
}

void ProductiveMode::_leaveAsked() {
    _exitConfirmed = true;
    if (Navigator* nav = Navigator::of(this))
        nav->pop();
}

void ProductiveMode::_rebuild() {
    _currentIndex = std::clamp(_currentIndex, 0, std::max(0, int(_pages.size()) - 1));
    _showCurrentTab();
    _buildCustomNavigationBar();
    _placeDial();
}

void ProductiveMode::_showCurrentTab() {
    if (_pages.isEmpty())
        return;
    Navigator* shown = _pages.at(_currentIndex).page;
    const bool was = !shown->isHidden();
    shown->show();
    shown->raise();
    if (was)
        return _hideCoveredTabs();
    // The tab shown before stays under the new one until that has been painted: hiding a page can take
    // longer than a frame (a web view lets go of its renderer), and the user sees the new tab first.
    if (_coverPending)
        _coverPending->removeEventFilter(this);
    shown->installEventFilter(this);
    _coverPending = shown;
    QTimer::singleShot(100, this, [this] { _hideCoveredTabs(); }); // should no frame come
}

void ProductiveMode::_hideCoveredTabs() {
    if (_coverPending)
        _coverPending->removeEventFilter(this);
    _coverPending = nullptr;
    for (int i = 0; i < _pages.size(); ++i)
        if (i != _currentIndex && _pages.at(i).page)
            _pages.at(i).page->hide();
}

// Each page's tab is made once and kept: the current index changes only the looks of the tabs it
// moves between, and the bar is laid out again only when a page has come or gone. A tab's actions find
// its page by its navigator, as positions move when tabs close.
void ProductiveMode::_buildCustomNavigationBar() {
    QWidget* strip = _barLayout->parentWidget();
    bool moved = _barLayout->count() != _pages.size() + 1;
    for (int i = 0; i < _pages.size(); ++i) {
        PageData& d = _pages[i];
        const bool current = i == _currentIndex;
        if (d.tab) {
            d.tab->setCurrent(current);
        } else {
            const QPointer<Navigator> page = d.page;
            d.tab = new TabItem(
                d.name, d.icon, current, [this, page] { _closePageAtIndex(_indexOf(page)); }, strip);
            d.tab->onTap = [this, page] {
                setCurrentIndex(_indexOf(page));
            };
            d.tab->onLongPress = [this, page] {
                _showTabContextMenu(_indexOf(page));
            };
        }
        const QLayoutItem* at = _barLayout->itemAt(i);
        moved = moved || !at || at->widget() != d.tab;
    }
    if (!moved)
        return;
    while (QLayoutItem* item = _barLayout->takeAt(0))
        delete item; // the tabs stay
    for (const PageData& d : std::as_const(_pages)) {
        _barLayout->addWidget(d.tab);
        d.tab->show();
    }
    _barLayout->addStretch();
}

int ProductiveMode::_indexOf(const Navigator* page) const {
    for (int i = 0; i < _pages.size(); ++i)
        if (page && _pages.at(i).page == page)
            return i;
    return -1;
}

void ProductiveMode::_dropPage(const PageData& closed) {
    delete closed.page.data();
    if (TabItem* tab = closed.tab) {
        // Its own close button may be what asked: it goes once that tap has been handled.
        tab->hide();
        tab->setObjectName(QString());
        tab->deleteLater();
    }
}

void ProductiveMode::_placeDial() {
    if (_dragging)
        return;
    _dial->setDirection(speedDialOpensUp(_dialTop, height()) ? SpeedDial::Direction::Up
                                                             : SpeedDial::Direction::Down);
    _dial->move(int(_dialLeft), int(_dialTop));
    _dial->raise();
}

void ProductiveMode::_dropDial(QPointF dropped) {
    const QPointF rest = snapSpeedDial(dropped, width(), height());
    _dialLeft = rest.x();
    _dialTop = rest.y();
    _placeDial();
}

void ProductiveMode::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    _placeDial();
}

bool ProductiveMode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _coverPending && event->type() == QEvent::Paint) {
        // After this frame is out, not within it.
        QMetaObject::invokeMethod(this, &ProductiveMode::_hideCoveredTabs, Qt::QueuedConnection);
        return false;
    }
    const QEvent::Type type = event->type();
    const bool mouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (mouse && watched == _dial->mainButton()) {
        auto* me = static_cast<QMouseEvent*>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton)
                _dragGrab = me->position().toPoint();
            break;
        case QEvent::MouseMove:
            if (_dragGrab.x() >= 0 && !_dial->isOpen()) {
                const QPoint at = mapFromGlobal(me->globalPosition().toPoint()) - _dragGrab;
                if (!_dragging && (at - QPoint(int(_dialLeft), int(_dialTop))).manhattanLength() < 8)
                    break;
                _dragging = true;
                _dial->move(at);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            _dragGrab = {-1, -1};
            if (_dragging) {
                _dragging = false;
                _dropDial(QPointF(_dial->pos()));
                return true; // a drag is not a tap
            }
            break;
        default:
            break;
        }
    }
    return Page::eventFilter(watched, event);
}

} // namespace tolvanex
