/*
 * Supplies two ways of working with several pages at once, tabs and floating windows, and the
 * small panels both use. A page kind becomes a factory, the factory fills a nested Navigator, and
 * a tab or window holds that Navigator. With tabs, each change ends in _rebuild(), which brings
 * visibility, bar and dial in step with _pages and _currentIndex. With windows, the order of
 * _windows follows the stacking, last in front, and a window filters its widgets' events to notice
 * presses and drags. Panel answers come later, so callbacks acting on a mode hold it through a
 * QPointer.
 */
#include "ui/shell/workspaces.h"

#include "core/config/services.h"
#include "ui/calc/calcmenus.h"
#include "ui/calc/multidrugcalculatorpage.h"
#include "ui/dict/dictselect.h"
#include "ui/drugs/drugtypepage.h"
#include "ui/drugs/saudisearch.h"
#include "ui/drugs/vespereyeupdated.h"
#include "ui/exam/duva.h"
#include "ui/exam/enhancedquestionslist.h"
#include "ui/exam/quizpage.h"
#include "ui/guides/conditionspage.h"
#include "ui/guides/labpage.h"
#include "ui/guides/prescriptionspage.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/appbar.h"
#include "ui/kit/bottomsheet.h"
#include "ui/kit/frosteddialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/speeddial.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/mindmaps/uniquemindmapsearchpage.h"
#include "ui/web/webviewpage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

// Builds no page itself: the returned function makes a new one on each call. It keeps the address
// of the services, so they must outlive the factory and the navigators that hold a copy of it.
PageCatalogue::Factory PageCatalogue::factory(CataloguePage page, Services& services) {
    Services* s = &services;
    switch (page) {
    case CataloguePage::PrescriptionsEgypt:
        return [s] {
            return new PrescriptionsPage(*s);
        };
    case CataloguePage::PrescriptionsSaudi:
        return [s] {
            return new PrescriptionsPageKSA(*s);
        };
    case CataloguePage::PediatricCalculator:
        return [] {
            return new ped_calc_route_main;
        };
    case CataloguePage::Web:
        return [s] {
            return new WebViewPage(*s);
        };
    case CataloguePage::DrugCategories:
        return [s] {
            return new DrugTypePage(s->http(), s->config());
        };
    case CataloguePage::DrugSearchEgypt:
        return [s] {
            return new vesper_eye_updated(*s);
        };
    case CataloguePage::DrugSearchSaudi:
        return [s] {
            return new saudi_search(*s);
        };
    case CataloguePage::Mindmaps:
        return [s] {
            return new UniqueMindmapSearchPage(s->http());
        };
    case CataloguePage::Lab:
        return [] {
            return new lab;
        };
    case CataloguePage::Dictionary:
        return [] {
            return new dictselect;
        };
    case CataloguePage::Exam:
        return [s] {
            return new Duva(s->network());
        };
    case CataloguePage::Conditions:
        return [s] {
            return createConditionsPage(*s);
        };
    case CataloguePage::Interactions:
        return [s] {
            return interactionCheckerEntryPage(*s);
        };
    case CataloguePage::MultiDrugCalculator:
        return [s] {
            return createMultiDrugCalculatorPage(*s);
        };
    }
    // Reached only by a value without a case above. The result is then an empty factory, which
    // must not be handed to makeNavigatorPage(), as that calls it without a check.
    return {};
}

// The factory is called at once for the first page and again whenever the navigator asks for a
// route. The route's name is ignored, so such a request yields a fresh initial page.
Navigator* makeNavigatorPage(const PageCatalogue::Factory& initialPage, QWidget* parent) {
    auto* nav = new Navigator(parent);
    nav->setObjectName(QStringLiteral("nestedNavigator"));
    nav->setRouteGenerator([initialPage](const QString&) { return initialPage(); });
    nav->push(initialPage());
    return nav;
}

namespace {

constexpr int kTabLongPressMs = 500;

// The dark panels of the two modes (pickers, questions, the active-windows list), opened at once.
constexpr int kPanelWidth = 360;

// The width is fixed and the height follows from the content: wrapped text reports its height for
// 360 px, other content its size hint. The size is set before opening, so content must be complete
// when it is passed in.
FrostedDialog* openPanel(QWidget* parent, const QString& objectName, QWidget* content) {
    FrostedDialog* dialog = FrostedDialog::darkPanel(parent);
    dialog->setObjectName(objectName);
    dialog->setContent(content);
    const int height =
        content->hasHeightForWidth() ? content->heightForWidth(kPanelWidth) : content->sizeHint().height();
    dialog->setContentSize(QSize(kPanelWidth, height));
    dialog->open();
    return dialog;
}

QLabel* panelTitle(const QString& text) {
    auto* title = new QLabel(text);
    title->setObjectName(QStringLiteral("panelTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    setVariant(title, Variant::darkPanelTitle);
    return title;
}

// A material icon of 22 px in white at 80 %, with the 16 px gap to its label (the row's own margin
// makes up the rest).
QIcon rowIcon(const QString& name) {
    // The pixmap is made in device pixels and then told its ratio, so the painter below works in
    // logical ones. At a ratio of 2 the height of 22 becomes 44 device pixels and the icon is
    // still drawn at (0, 0).
    const qreal dpr = qApp->devicePixelRatio();
    QPixmap room(QSize(22 + Spacing::m, 22) * dpr);
    room.setDevicePixelRatio(dpr);
    room.fill(Qt::transparent);
    QPainter p(&room);
    p.drawPixmap(0, 0, Icons::materialPixmap(name, 22, QColor(255, 255, 255, 204), dpr));
    p.end();
    return QIcon(room);
}

// A panel of rows under a title (with an icon before each label when `icons` names them); the rows
// scroll within 0.6 of the window's height while the title stays, and there are none when `labels` is
// empty. A tap on a row closes the panel, then hands on the row's index.
struct RowsPanel {
    FrostedDialog* dialog;
    QListWidget* list;
};

// Returns while the panel is open, so the caller can still add to the rows. The labels' order is
// the rows' order, and that index is what `chosen` receives.
RowsPanel openRowsPanel(QWidget* parent, const QString& objectName, const QString& title,
                        const QStringList& labels, const QStringList& icons,
                        std::function<void(int)> chosen) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, Spacing::s);
    column->setSpacing(0);
    QLabel* heading = panelTitle(title);
    heading->setContentsMargins(20, 20, 20, 20);
    column->addWidget(heading);
    auto* list = new QListWidget;
    list->setObjectName(objectName + QStringLiteral("Rows"));
    setVariant(list, Variant::darkPanelList);
    list->setCursor(Qt::PointingHandCursor);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must match the pixmap made by rowIcon(), gap included; a smaller size would shrink the icon
    // along with its gap.
    list->setIconSize(QSize(22 + Spacing::m, 22));
    for (int i = 0; i < labels.size(); ++i) {
        auto* item = new QListWidgetItem(labels.at(i), list);
        // The icon list may be shorter than the labels or empty; the rows beyond its end stay
        // without an icon.
        if (i < icons.size())
            item->setIcon(rowIcon(icons.at(i)));
    }
    // The style has to be applied before measuring, or the row height below would come from the
    // unstyled list.
    list->ensurePolished();
    // Takes the first row's height for the rest. Ten rows of 48 px without a frame need 480 px; in
    // a window 700 px high the limit is 420, so the list scrolls.
    const int rows = labels.isEmpty() ? 0 : list->count() * list->sizeHintForRow(0) + 2 * list->frameWidth();
    list->setFixedHeight(std::min(rows, int(parent->window()->height() * 0.6)));
    list->setVisible(!labels.isEmpty());
    column->addWidget(list);
    FrostedDialog* dialog = openPanel(parent, objectName, content);
    QObject::connect(list, &QListWidget::itemClicked, dialog,
                     [dialog, list, chosen = std::move(chosen)](QListWidgetItem* item) {
                         // The row is read before the dialog is dismissed, because the item
                         // belongs to a list inside that dialog. `chosen` comes last, so it may
                         // open another panel.
                         const int row = list->row(item);
                         dialog->dismiss();
                         chosen(row);
                     });
    return {dialog, list};
}

// "Select a page" over one row per catalogue entry, with its tab icon when `icons`.
void showPicker(QWidget* parent, const QString& objectName, const QList<CatalogueEntry>& entries, bool icons,
                std::function<void(const CatalogueEntry&)> chosen) {
    QStringList labels, iconNames;
    for (const CatalogueEntry& e : entries) {
        labels << e.label;
        if (icons)
            iconNames << tabIconName(e.label);
    }
    // The entries are copied into the callback, so the row's index still finds its entry after the
    // caller's list is gone. No sorting or filtering may come between the two, as the index is the
    // only link.
    openRowsPanel(parent, objectName, QStringLiteral("Select a page"), labels, iconNames,
                  [entries, chosen = std::move(chosen)](int row) { chosen(entries.at(row)); });
}

// A question on the dark panel: an optional round badge with the exit icon, the title, the text, and
// the actions side by side in equal widths, the last one in `mainVariant` (with the exit icon when
// `exitIcon`). `answer` gets the index of the pressed action, -1 when the panel was dismissed.
struct Question {
    QString title, text;
    QStringList actions;
    const char* mainVariant = Variant::filled;
    bool exitIcon = false;
    const char* badge = nullptr; // Variant::badge or Variant::badgeDanger
};

// Returns at once; the answer comes through the dialog's result. A button closes the dialog with
// its index, while a result without a value becomes -1, so a caller that tests for one index
// treats dismissal as a refusal.
FrostedDialog* ask(QWidget* parent, const QString& objectName, const Question& q,
                   std::function<void(int)> answer) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Spacing::xl, Spacing::xl, Spacing::xl, Spacing::xl);
    column->setSpacing(Spacing::l);
    // Compares addresses, not text: the badge has to be the Variant constant itself, and an equal
    // string from elsewhere would not count.
    const bool danger = q.badge == Variant::badgeDanger;
    const QColor iconColour = danger ? Theme::current().error : QColor(Qt::white);
    if (q.badge) {
        auto* badge = new QLabel;
        badge->setObjectName(QStringLiteral("questionBadge"));
        badge->setFixedSize(64, 64);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(
            Icons::materialPixmap(QStringLiteral("exit_to_app"), 32, iconColour, qApp->devicePixelRatio()));
        setVariant(badge, q.badge);
        column->addWidget(badge, 0, Qt::AlignHCenter);
    }
    QLabel* title = panelTitle(q.title);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* text = new QLabel(q.text);
    text->setObjectName(QStringLiteral("questionText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    setVariant(text, Variant::onDarkSecondary);
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->setSpacing(Spacing::m);
    QList<QPushButton*> buttons;
    for (int i = 0; i < q.actions.size(); ++i) {
        // The last action is the main one. With "Cancel" and "Exit", Exit has index 1 and gets the
        // main variant, and Cancel the outlined one.
        const bool main = i == q.actions.size() - 1;
        auto* b = new QPushButton(q.actions.at(i));
        b->setObjectName(AlertDialog::buttonObjectName(q.actions.at(i)));
        b->setCursor(Qt::PointingHandCursor);
        b->setAutoDefault(false);
        setVariant(b, main ? q.mainVariant : Variant::onDarkOutlined);
        if (main && q.exitIcon)
            b->setIcon(Icons::material(QStringLiteral("exit_to_app"),
                                       danger ? QColor(Qt::white) : Theme::current().onPrimary, 18));
        row->addWidget(b, 1);
        buttons << b;
    }
    column->addLayout(row);
    FrostedDialog* dialog = openPanel(parent, objectName, content);
    // Connected after the panel exists, since the dialog is both the receiver and the object to
    // close. The index is captured by value, as the loop variable is gone when a button is
    // clicked.
    for (int i = 0; i < buttons.size(); ++i)
        QObject::connect(buttons.at(i), &QPushButton::clicked, dialog, [dialog, i] { dialog->done(i); });
    // Index 0 is a valid answer, so dismissal is told apart by the validity of the result and not
    // by its number.
    dialog->setResultCallback(
        [answer = std::move(answer)](const QVariant& r) { answer(r.isValid() ? r.toInt() : -1); });
    return dialog;
}

// Lays a row's own widget over the whole row (by default it would get the label's room only).
class WholeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        // The view places a row's widget through its delegate, which is why the geometry is
        // changed here and not on the widget.
        editor->setGeometry(option.rect);
    }
};

// A widget painted by a function, antialiased and without a pen (the grip bar, the corner handles).
class Painted : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;
    // The function must not be empty: it is called on each paint event without a check. It gets
    // the whole widget's rectangle, not just the part to be repainted.
    explicit Painted(Paint paint, QWidget* parent = nullptr)
        : QWidget(parent)
        , _paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        _paint(p, QRectF(rect()));
    }

private:
    Paint _paint;
};

// A tab of the bottom bar.
class TabItem : public QWidget {
public:
    // Set by the bar after construction; either may stay empty, and the gesture then does nothing.
    std::function<void()> onTap, onLongPress;

    // The look is fixed at construction: a change of current tab needs a new item, which
    // _buildCustomNavigationBar() provides. `onClose` is used by the current tab alone, since the
    // others have no close button.
    TabItem(const QString& name, bool current, std::function<void()> onClose, QWidget* parent = nullptr)
        : QWidget(parent)
        , _current(current) {
        setObjectName(QStringLiteral("tab_") + name);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, current ? 4 : 12, 6);
        const QColor fg = current ? Theme::current().onPrimary : Theme::current().text;
        auto* icon = new QLabel;
        icon->setPixmap(Icons::materialPixmap(tabIconName(name), 20, fg));
        row->addWidget(icon);
        auto* label = new QLabel;
        label->setTextFormat(Qt::PlainText);
        // Names wider than 140 px end in an ellipsis; the tooltip keeps the full name.
        label->setText(fontMetrics().elidedText(name, Qt::ElideRight, 140));
        label->setToolTip(name);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, fg);
        label->setPalette(pal);
        row->addWidget(label);
        if (current) {
            auto* close =
                AppBar::makeIconButton(Icons::material(QStringLiteral("close"), fg, 18), tr("Close"));
            close->setObjectName(QStringLiteral("closeTabButton"));
            connect(close, &QToolButton::clicked, this, std::move(onClose));
            row->addWidget(close);
        }
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!_current)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::current().primary);
        // The inset leaves space around the coloured shape: an item 60 px high gets one of 48 px,
        // with 2 px free at either side.
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 6, -2, -6), 12, 12);
    }
    // Only notes the time. Whether this is a tap or a long press is decided on release, so holding
    // the button opens nothing by itself.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            _held.start();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A release counts only after a left press on this tab and with the pointer still over it;
        // sliding off before letting go cancels the gesture.
        if (e->button() != Qt::LeftButton || !_held.isValid() || !rect().contains(e->position().toPoint()))
            return;
        // The limit belongs to the long press: 499 ms is a tap, 500 ms is not.
        const bool longPress = _held.elapsed() >= kTabLongPressMs;
        // Cleared before the callback runs. A tap leads through setCurrentIndex() to _rebuild(),
        // which deletes the tab items, so no member may be touched after the call.
        _held.invalidate();
        if (longPress ? bool(onLongPress) : bool(onTap))
            (longPress ? onLongPress : onTap)();
    }
    // A right click opens the same menu as a long press, without waiting.
    void contextMenuEvent(QContextMenuEvent*) override {
        if (onLongPress)
            onLongPress();
    }

private:
    bool _current;
    QElapsedTimer _held;
};

} // namespace

// ---------------------------------------------------------------------------------------------------

ProductiveMode::ProductiveMode(Services& services, QWidget* parent)
    : Page(parent)
    , _services(services) {
    setObjectName(QStringLiteral("productiveMode"));
    setTitle(QStringLiteral("Productive Mode"));
    // Without an app bar the page is steered by the tab bar and the dial, whose actions include
    // the way out.
    setAppBarVisible(false);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The tabs' navigators lie on one another; only the current one and, until it has been painted over,
    // the one shown before it are visible.
    _stack = new QWidget;
    _stack->setObjectName(QStringLiteral("productiveTabs"));
    // One grid cell holds the tabs' navigators, so they share the same rectangle and the stacking
    // order decides which is seen.
    _stackLayout = new QGridLayout(_stack);
    _stackLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_stack, 1);
    _bar = new QWidget;
    _bar->setObjectName(QStringLiteral("productiveTabBar"));
    _bar->setFixedHeight(60);
    auto* barRow = new QHBoxLayout(_bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(0);
    auto* strip = new QWidget;
    strip->setFixedWidth(6);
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
    _barLayout->setContentsMargins(4, 0, 4, 0);
    _barLayout->setSpacing(4);
    scroll->setWidget(tabs);
    barRow->addWidget(scroll, 1);
    column->addWidget(_bar);
    setBody(body);

    // A child of the page and not of the body's layout, so it floats over the tabs and is placed
    // by hand in _placeDial().
    _dial = new SpeedDial(this);
    _dial->setObjectName(QStringLiteral("productiveDial"));
    _dial->addChild(Icons::material(QStringLiteral("add"), Qt::white), QStringLiteral("Add a page"),
                    [this] { _showPageSelectionDialog(); });
    _dial->addChild(Icons::material(QStringLiteral("close"), Qt::white), QStringLiteral("Close this page"),
                    [this] { _closeActivePage(); });
    _dial->addChild(
        Icons::material(QStringLiteral("exit_to_app"), Qt::white), QStringLiteral("Exit Productive Mode"),
        [this] { _showExitConfirmation(); }, QColor(0xE5, 0x39, 0x35, 200));
    // Lets the page see the main button's mouse events first and tell a drag of the dial from a
    // tap.
    _dial->mainButton()->installEventFilter(this);

    // The first tab needs no check for duplicates. _rebuild() comes last because it uses the
    // stack, the bar and the dial made above.
    _addTab(QStringLiteral("Web"), PageCatalogue::factory(CataloguePage::Web, services));
    _rebuild();
}

ProductiveMode::~ProductiveMode() = default;

// An index out of range is ignored. Choosing the current tab again is harmless: the bar is built
// anew and the same navigator stays shown.
void ProductiveMode::setCurrentIndex(int i) {
    if (i < 0 || i >= _pages.size())
        return;
    _currentIndex = i;
    _rebuild();
}

// The name identifies a tab. A second request for it only shows a message and does not switch
// tabs. A new tab is appended while _currentIndex stays: with one tab at index 0, the addition
// becomes index 1 and the first stays in front.
void ProductiveMode::_addPage(const QString& name, const PageCatalogue::Factory& page) {
    for (const PageData& d : std::as_const(_pages))
        if (d.name == name) {
            SnackBar::showMessage(this, name + QStringLiteral(" is already open"), 4000, {}, true);
            return;
        }
    _addTab(name, page);
    _rebuild();
}

// Adds without a rebuild, so the caller must call _rebuild() for the tab to appear in the bar.
void ProductiveMode::_addTab(const QString& name, const PageCatalogue::Factory& page) {
    Navigator* nav = makeNavigatorPage(page, _stack);
    nav->hide(); // shown when it becomes the current tab
    _stackLayout->addWidget(nav, 0, 0);
    _pages.append({name, nav});
}

void ProductiveMode::_closePageAtIndex(int i) {
    if (i < 0 || i >= _pages.size())
        return;
    // Worked out before the list shrinks, as the count and both indexes refer to the tabs as they
    // are now.
    const TabsAfter after = closeTabAt(int(_pages.size()), _currentIndex, i);
    // Leaving keeps the tabs in place; they are not deleted one by one here.
    if (after.leave)
        return _leave();
    // Entry and navigator go together. The new index is set before the rebuild, which would
    // otherwise show a tab by its old position.
    delete _pages.takeAt(i).page.data();
    _currentIndex = after.current;
    _rebuild();
}

void ProductiveMode::_closeOtherPages(int i) {
    if (i < 0 || i >= _pages.size())
        return;
    const TabsAfter after = closeOtherTabs(int(_pages.size()), _currentIndex, i);
    // The kept entries are gathered in a second list, so the positions in after.kept stay true
    // during the loop. A navigator that is not kept is deleted, which also ends the pages inside
    // it.
    QList<PageData> kept;
    for (int k = 0; k < _pages.size(); ++k) {
        if (after.kept.contains(k))
            kept << _pages.at(k);
        else
            delete _pages.at(k).page.data();
    }
    _pages = kept;
    _currentIndex = after.current;
    _rebuild();
}

void ProductiveMode::_closeActivePage() {
    const TabsAfter after = closeActiveTab(int(_pages.size()), _currentIndex);
    if (after.leave)
        return _leave();
    // Returns the navigator to its first page before it is deleted, so pages pushed on top are
    // popped rather than destroyed along with it.
    if (Navigator* nav = _pages.at(_currentIndex).page)
        nav->popToFirst();
    delete _pages.takeAt(_currentIndex).page.data();
    _currentIndex = after.current;
    _rebuild();
}

void ProductiveMode::_showPageSelectionDialog() {
    QPointer<ProductiveMode> self(this);
    showPicker(this, QStringLiteral("productivePicker"), productiveCatalogue(), true,
               [self](const CatalogueEntry& entry) {
                   // The services are read through the guarded page, so a choice made after the
                   // page is gone builds no factory.
                   if (self)
                       self->_addPage(entry.label, PageCatalogue::factory(entry.page, self->_services));
               });
}

// The index is fixed when the sheet opens. The close actions check it again, so one that has
// fallen out of range by then does nothing.
void ProductiveMode::_showTabContextMenu(int i) {
    auto* sheet = new BottomSheet(this);
    sheet->setObjectName(QStringLiteral("tabContextMenu"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    const auto item = [&](const QString& icon, const QString& text, std::function<void()> action) {
        auto* b = new QPushButton(Icons::material(icon, Theme::current().text), text);
        b->setObjectName(AlertDialog::buttonObjectName(text));
        setVariant(b, Variant::text);
        // The sheet goes first, so that "New Tab" does not open its picker underneath it. `action`
        // is captured by value because the helper's argument ends with this call.
        connect(b, &QPushButton::clicked, sheet, [sheet, action] {
            sheet->dismiss();
            action();
        });
        column->addWidget(b);
    };
    QPointer<ProductiveMode> self(this);
    item(QStringLiteral("close"), QStringLiteral("Close Tab"), [self, i] {
        if (self)
            self->_closePageAtIndex(i);
    });
    item(QStringLiteral("close"), QStringLiteral("Close Other Tabs"), [self, i] {
        if (self)
            self->_closeOtherPages(i);
    });
    item(QStringLiteral("add"), QStringLiteral("New Tab"), [self] {
        if (self)
            self->_showPageSelectionDialog();
    });
    sheet->setContent(content);
    sheet->open();
}

// Only index 1, "Exit", answers true; "Cancel" gives 0 and dismissal -1, and both answer false.
// Leaving is up to the receiver of the answer.
void ProductiveMode::_exitDialog(bool fromBack, std::function<void(bool)> answer) {
    Question q;
    q.title = QStringLiteral("Exit Productive Mode?");
    q.text =
        QStringLiteral("All productive mode pages will be closed and you'll return to the main interface.");
    q.actions = {QStringLiteral("Cancel"), QStringLiteral("Exit")};
    q.exitIcon = true;
    // From the back action in red, from the speed dial in white and the primary colour.
    q.badge = fromBack ? Variant::badgeDanger : Variant::badge;
    q.mainVariant = fromBack ? Variant::dangerFilled : Variant::filled;
    ask(this, QStringLiteral("productiveExit"), q, [answer](int choice) { answer(choice == 1); });
}

void ProductiveMode::_showExitConfirmation() {
    QPointer<ProductiveMode> self(this);
    _exitDialog(false, [self](bool exit) {
        if (exit && self)
            self->_leave();
    });
}

// An exit already confirmed is let through without a question; otherwise the user would be asked
// again after choosing Exit in the dial or closing the last tab.
void ProductiveMode::requestLeave(std::function<void(bool)> decide) {
    if (_exitConfirmed)
        return decide(true);
    _exitDialog(true, std::move(decide)); // the back action's question (_onWillPop)
}

void ProductiveMode::_leave() {
    // Set before the pop, so that a call of requestLeave() during it is granted at once. Outside a
    // navigator nothing is popped.
    _exitConfirmed = true;
    if (Navigator* nav = Navigator::of(this))
        nav->pop();
}

// The single way from the data to the screen, to be called after a change of _pages or
// _currentIndex. With three tabs an index of 3 becomes 2, and with no tabs it becomes 0.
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
    // Has to be read before show(). isHidden() tells whether the tab itself was hidden, whereas
    // isVisible() would also be false while the whole mode is not yet on screen, as in the
    // constructor.
    const bool was = !shown->isHidden();
    shown->show();
    shown->raise();
    // A tab that was already showing has no first frame to wait for, so the others can be hidden
    // now.
    if (was)
        return _hideCoveredTabs();
    // The tab shown before stays under the new one until that has been painted: hiding a page can take
    // longer than a frame (a web view lets go of its renderer), and the user sees the new tab first.
    if (_coverPending)
        _coverPending->removeEventFilter(this);
    shown->installEventFilter(this);
    _coverPending = shown;
    // May fire after the paint event has done the work, or be left from an earlier switch. Both
    // are harmless, because the call hides whatever is not current by then.
    QTimer::singleShot(100, this, [this] { _hideCoveredTabs(); }); // should no frame come
}

// Can run more than once for a switch. It takes the filter off the awaited navigator first, so
// later frames of that tab no longer trigger it.
void ProductiveMode::_hideCoveredTabs() {
    if (_coverPending)
        _coverPending->removeEventFilter(this);
    _coverPending = nullptr;
    for (int i = 0; i < _pages.size(); ++i)
        if (i != _currentIndex && _pages.at(i).page)
            _pages.at(i).page->hide();
}

void ProductiveMode::_buildCustomNavigationBar() {
    // takeAt() hands the layout item over, so widget and item are both deleted here. The closing
    // stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = _barLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < _pages.size(); ++i) {
        // The callbacks carry the tab's position, not its name. That holds only because the bar is
        // built anew after the tabs change; an old item would act on the wrong tab.
        auto* tab = new TabItem(_pages.at(i).name, i == _currentIndex, [this, i] { _closePageAtIndex(i); });
        tab->onTap = [this, i] {
            setCurrentIndex(i);
        };
        tab->onLongPress = [this, i] {
            _showTabContextMenu(i);
        };
        _barLayout->addWidget(tab);
    }
    _barLayout->addStretch();
}

// Skipped during a drag, so that a rebuild or a resize does not pull the dial from under the
// pointer. Raised at the end because a newly shown tab may cover it.
void ProductiveMode::_placeDial() {
    if (_dragging)
        return;
    _dial->setDirection(speedDialOpensUp(_dialTop, height()) ? SpeedDial::Direction::Up
                                                             : SpeedDial::Direction::Down);
    _dial->move(int(_dialLeft), int(_dialTop));
    _dial->raise();
}

// Stores the snapped position rather than the dropped one, so later rebuilds return the dial to
// its rest. _dragging must already be false, or _placeDial() would leave it where it was dropped.
void ProductiveMode::_dropDial(QPointF dropped) {
    const QPointF rest = snapSpeedDial(dropped, width(), height());
    _dialLeft = rest.x();
    _dialTop = rest.y();
    _placeDial();
}

void ProductiveMode::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // The stored position is kept, but the direction is chosen again, since it depends on the
    // page's height.
    _placeDial();
}

bool ProductiveMode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _coverPending && event->type() == QEvent::Paint) {
        // After this frame is out, not within it.
        QMetaObject::invokeMethod(this, &ProductiveMode::_hideCoveredTabs, Qt::QueuedConnection);
        // The paint event goes on to the tab, which still has to draw its frame.
        return false;
    }
    const QEvent::Type type = event->type();
    const bool mouse =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (mouse && watched == _dial->mainButton()) {
        auto* me = static_cast<QMouseEvent*>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            // Remembers where in the button the pointer took hold. The press is passed on, so a
            // plain tap still works the dial.
            if (me->button() == Qt::LeftButton)
                _dragGrab = me->position().toPoint();
            break;
        case QEvent::MouseMove:
            // A negative x means that no left press is held. An open dial stays put, so its
            // actions do not move with the pointer.
            if (_dragGrab.x() >= 0 && !_dial->isOpen()) {
                // The grab point is subtracted to get the dial's new top left corner in the page:
                // a pointer at (315, 413) that took hold at (10, 10) gives (305, 403).
                const QPoint at = mapFromGlobal(me->globalPosition().toPoint()) - _dragGrab;
                // Small tremors still count as a tap. From a rest at (300, 400), a move to (305,
                // 402) is 5 + 2 = 7 and ignored; (305, 403) makes 8 and starts the drag. Once
                // started, the distance no longer matters.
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
                // Must come before _dropDial(), whose call of _placeDial() does nothing while a
                // drag is on.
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

// ---------------------------------------------------------------------------------------------------

floating_mode::floating_mode(Services& services, QWidget* parent)
    : Page(parent)
    , _services(services) {
    setObjectName(QStringLiteral("floatingMode"));
    setTitle(QStringLiteral("Floating Windows "));
    QToolButton* list =
        addActionButton(Icons::material(QStringLiteral("list"), Theme::current().onPrimary),
                        QStringLiteral("Show active windows"), [this] { _showActiveWindowsDialog(); });
    list->setObjectName(QStringLiteral("activeWindowsButton"));
    QToolButton* add =
        addActionButton(Icons::material(QStringLiteral("add"), Theme::current().onPrimary),
                        QStringLiteral("Add new window"), [this] { _showPageSelectionDialog(); });
    add->setObjectName(QStringLiteral("addWindowButton"));
    // The windows and their resize handles are children of this area and are placed without a
    // layout, so they may overlap.
    _area = new QWidget;
    _area->setObjectName(QStringLiteral("floatingArea"));
    setBody(_area);
}

floating_mode::~floating_mode() = default;

void floating_mode::_addFloatingWindow(const PageCatalogue::Factory& page, const QString& label) {
    for (const NamedWindow& w : std::as_const(_windows))
        if (w.name == label) {
            // Reorders the very list being walked, so the loop has to end here. The label stands
            // for the window: a second one with the same label is not made.
            _bringToFront(w.window);
            SnackBar::showMessage(this, label + QStringLiteral(" is already open."), 1000);
            return;
        }
    auto* window = new FloatingWindow(page, _area);
    window->setObjectName(QStringLiteral("floatingWindow_") + label);
    // Connected before the window is shown. A press on its widgets raises it, and its close button
    // leads to _closeWindow().
    connect(window, &FloatingWindow::pressed, this, [this, window] { _bringToFront(window); });
    connect(window, &FloatingWindow::closeRequested, this, [this, window] { _closeWindow(window); });
    _windows.append({label, window});
    // A child added to a visible parent stays hidden until it is shown.
    window->show();
    window->raise();
}

// Moves the entry to the end of the list along with raising the window, which keeps list order and
// stacking alike: pressing A in A, B, C gives B, C, A. An unknown window changes nothing.
void floating_mode::_bringToFront(FloatingWindow* window) {
    for (int i = 0; i < _windows.size(); ++i)
        if (_windows.at(i).window == window) {
            _windows.append(_windows.takeAt(i));
            window->raise();
            return;
        }
}

// The window is deleted here, and its destructor takes the four resize handles along. A window not
// in the list is left alone.
void floating_mode::_closeWindow(FloatingWindow* window) {
    for (int i = 0; i < _windows.size(); ++i)
        if (_windows.at(i).window == window) {
            _windows.removeAt(i);
            delete window;
            return;
        }
}

void floating_mode::_showActiveWindowsDialog() {
    QStringList names;
    QList<QPointer<FloatingWindow>> windows;
    // The names and windows are a snapshot in stacking order, the front window in the last row.
    // The windows are held through QPointer because one may be closed while the panel is open.
    for (const NamedWindow& w : std::as_const(_windows)) {
        names << w.name;
        windows << w.window;
    }
    QPointer<floating_mode> self(this);
    const RowsPanel panel =
        openRowsPanel(this, QStringLiteral("activeWindowsDialog"), QStringLiteral("Active Windows"), names,
                      {}, [self, windows](int row) {
                          if (self && windows.at(row))
                              self->_bringToFront(windows.at(row));
                      });
    // Each row ends with a close button that closes its window, then the list.
    panel.list->setItemDelegate(new WholeRowDelegate(panel.list));
    for (int i = 0; i < names.size(); ++i) {
        auto* end = new QWidget;
        auto* line = new QHBoxLayout(end);
        line->setContentsMargins(0, 0, Spacing::s, 0);
        line->addStretch(1);
        auto* close = AppBar::makeIconButton(Icons::material(QStringLiteral("close"), Qt::white),
                                             QStringLiteral("Close"));
        close->setObjectName(QStringLiteral("closeWindow_") + names.at(i));
        line->addWidget(close);
        // The widget covers the whole row. A plain QWidget ignores mouse presses, so a click
        // beside the button still reaches the list and brings the window to the front.
        panel.list->setItemWidget(panel.list->item(i), end);
        FrostedDialog* dialog = panel.dialog;
        connect(close, &QToolButton::clicked, dialog, [self, window = windows.at(i), dialog] {
            // Both may be gone by now; the dialog is dismissed either way.
            if (self && window)
                self->_closeWindow(window);
            dialog->dismiss();
        });
    }
}

void floating_mode::_showPageSelectionDialog() {
    QPointer<floating_mode> self(this);
    showPicker(this, QStringLiteral("floatingPicker"), floatingCatalogue(), false,
               [self](const CatalogueEntry& entry) {
                   if (self)
                       self->_addFloatingWindow(PageCatalogue::factory(entry.page, self->_services),
                                                entry.label);
               });
}

void floating_mode::_onWillPop(std::function<void(bool)> answer) {
    Question q;
    q.title = QStringLiteral("Exit Floating Mode?");
    q.text = QStringLiteral("Are you sure you want to exit floating mode?");
    q.actions = {QStringLiteral("No"), QStringLiteral("Yes")};
    // Yes has index 1 and answers true; No and a dismissed panel both answer false.
    ask(this, QStringLiteral("floatingExit"), q, [answer](int choice) { answer(choice == 1); });
}

// ---------------------------------------------------------------------------------------------------

FloatingWindow::FloatingWindow(const PageCatalogue::Factory& page, QWidget* area)
    : QWidget(area) {
    auto* column = new QVBoxLayout(this);
    // Leaves the outermost 2 px free for the border drawn in paintEvent(), which the title bar and
    // the page would otherwise cover.
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    // The title bar in the dark primary colour with its grip bar of 40 x 5 in the light one.
    _title = new Painted([](QPainter& p, const QRectF& r) {
        p.fillRect(r, Theme::current().primaryDark);
        p.setBrush(Theme::current().primaryLight);
        // Centred on the bar: for one 200 px wide and 40 high the grip starts at (80, 17.5). The
        // radius of 2.5 is half its height, so the ends are round.
        p.drawRoundedRect(QRectF(r.center().x() - 20, r.center().y() - 2.5, 40, 5), 2.5, 2.5);
    });
    _title->setObjectName(QStringLiteral("windowTitleBar"));
    _title->setFixedHeight(40);
    _title->setCursor(Qt::SizeAllCursor);
    auto* row = new QHBoxLayout(_title);
    row->setContentsMargins(4, 0, 4, 0);
    _lock = AppBar::makeIconButton(Icons::material(QStringLiteral("lock_open"), Qt::white),
                                   QStringLiteral("Lock"));
    _lock->setObjectName(QStringLiteral("lockButton"));
    connect(_lock, &QToolButton::clicked, this, &FloatingWindow::toggleLock);
    row->addWidget(_lock);
    row->addStretch();
    _close =
        AppBar::makeIconButton(Icons::material(QStringLiteral("close"), Qt::white), QStringLiteral("Close"));
    _close->setObjectName(QStringLiteral("closeWindowButton"));
    connect(_close, &QToolButton::clicked, this, &FloatingWindow::closeRequested);
    row->addWidget(_close);
    column->addWidget(_title);
    // Made without a parent; adding it to the layout places it in this window.
    _navigator = makeNavigatorPage(page);
    column->addWidget(_navigator, 1);

    static const Corner corners[] = {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft,
                                     Corner::BottomRight};
    for (Corner c : corners) {
        auto* h = new Painted(
            [](QPainter& p, const QRectF& r) {
                p.setBrush(Theme::current().primaryLight);
                p.drawEllipse(r);
            },
            area);
        h->setObjectName(QStringLiteral("resizeHandle%1").arg(int(c)));
        h->setFixedSize(20, 20);
        h->setCursor(Qt::SizeFDiagCursor);
        h->hide();
        // _watch() does not reach the handles, as they are no descendants of the window, so their
        // events are asked for here.
        h->installEventFilter(this);
        // The corner's number is its place in the array. _apply() lists the corners as top left,
        // top right, bottom left, bottom right, and the enum's values must follow that order from
        // 0 to 3.
        _handles[int(c)] = h;
    }
    // Runs once the window's own widgets exist; those added later are picked up through ChildAdded
    // in eventFilter().
    _watch(this);
    _apply();
}

FloatingWindow::~FloatingWindow() {
    // Deleted by hand because they are the area's children. If the area has already destroyed one,
    // its QPointer is null and the delete does nothing.
    for (const QPointer<QWidget>& h : _handles)
        delete h.data();
}

// Goes down the whole tree, so a press deep inside the page is noticed too. Installing the same
// filter again on an object does not make it run twice.
void FloatingWindow::_watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            _watch(child);
}

void FloatingWindow::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
}

void FloatingWindow::toggleLock() {
    _locked = !_locked;
    // Locking ends the resize mode for good: after unlocking, the handles stay hidden until the
    // next double click.
    if (_locked)
        _resizing = false;
    _lock->setIcon(
        Icons::material(_locked ? QStringLiteral("lock") : QStringLiteral("lock_open"), Qt::white));
    _apply();
}

void FloatingWindow::toggleResizeMode() {
    if (_locked)
        return;
    _resizing = !_resizing;
    _apply();
}

void FloatingWindow::moveBy(double dx, double dy) {
    if (_locked)
        return;
    // The geometry is kept in fractions and rounded only for display, so small steps add up: from
    // x = 100, two moves of 0.4 show 100 and then 101.
    _geometry.translate(dx, dy);
    _apply();
}

void FloatingWindow::resizeBy(Corner corner, double dx, double dy) {
    // Needs the resize mode as well as an unlocked window, so a handle's drag has no effect once
    // either has changed.
    if (_locked || !_resizing)
        return;
    _geometry = resizeFloating(_geometry, corner, dx, dy);
    _apply();
}

// Brings the window and its handles in line with _geometry, _locked and _resizing; to be called
// after changing one of them.
void FloatingWindow::_apply() {
    setGeometry(_geometry.toRect());
    const QPointF corners[] = {_geometry.topLeft(), _geometry.topRight(), _geometry.bottomLeft(),
                               _geometry.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        if (!_handles[i])
            continue;
        // The same offset serves the four corners: a handle of 20 px at corner (100, 100) runs
        // from 85 to 105 on both axes.
        _handles[i]->move((corners[i] - QPointF(15, 15)).toPoint());
        _handles[i]->setVisible(_resizing && !_locked);
        // isVisible() is false as long as the area is not on screen, so nothing is raised then.
        if (_handles[i]->isVisible())
            _handles[i]->raise();
    }
}

void FloatingWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::current().primaryDark, 2));
    p.setBrush(Theme::current().background);
    // A pen 2 px wide lies half on either side of its line; the inset of 1 px keeps the whole
    // border within the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
}

// Gives 4 for an object that is no handle, so callers test for a value below 4 before using it as
// a Corner.
int FloatingWindow::_cornerOf(const QObject* object) const {
    for (int i = 0; i < 4; ++i)
        if (_handles[i] && _handles[i].data() == object)
            return i;
    return 4;
}

bool FloatingWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // Widgets created later, such as those of a page pushed in the navigator, are watched from
        // here on with their children.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            _watch(child);
        break;
    }
    case QEvent::MouseButtonPress: {
        // Comes before the handles are raised: the receiver lifts this window over its siblings,
        // handles included. Afterwards the press goes on to its widget unless it starts a drag.
        Q_EMIT pressed();
        for (const QPointer<QWidget>& h : _handles)
            if (h && h->isVisible())
                h->raise();
        auto* me = static_cast<QMouseEvent*>(event);
        const int corner = _cornerOf(watched);
        if (watched == _title || corner < 4) {
            _dragFrom = me->globalPosition();
            // Remembers which widget the drag began on, so moves and the release of other widgets
            // in the window pass through untouched.
            _dragSource = watched;
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (_dragSource && watched == _dragSource) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Global positions stay true while the window moves under the pointer. The start is
            // reset each time, so this is the step since the last event: 500, 512, 520 gives 12
            // and then 8.
            const QPointF d = me->globalPosition() - _dragFrom;
            _dragFrom = me->globalPosition();
            const int corner = _cornerOf(watched);
            if (corner < 4)
                resizeBy(Corner(corner), d.x(), d.y());
            else
                moveBy(d.x(), d.y());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (_dragSource && watched == _dragSource) {
            _dragSource = nullptr;
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick: {
        const int corner = _cornerOf(watched);
        // A handle's double click is left to the default handling and does not end the resize
        // mode.
        if (corner < 4)
            break;
        // Once per double tap, however far the event travels up the window's widgets.
        toggleResizeMode();
        event->accept();
        // The widget under the pointer does not get the double click, even when the window is
        // locked and the mode stays as it was. No drag starts here, so the release that follows is
        // passed on.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvanex
