#include "ui/shell/mainpage.h"

#include "core/update/updater.h"
#include "ui/common/featurecard.h"
#include "ui/kit/appbar.h"
#include "ui/kit/icons.h"
#include "ui/kit/slideindrawer.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/shell/themedialog.h"
#include "ui/shell/updatereadydialog.h"
#include "ui/workspaces/pageregistry.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace tolvanex {

namespace {

// The frame around the grid: a 1 px line in the light primary colour, the two top corners rounded.
class GridFrame : public QWidget {
public:
    explicit GridFrame(QWidget* parent = nullptr)
        : QWidget(parent) {
        setObjectName(QStringLiteral("mainGridFrame"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
        constexpr double k = 10;
        QPainterPath path;
        path.moveTo(r.left(), r.bottom() + 1);
        path.lineTo(r.left(), r.top() + k);
        path.arcTo(QRectF(r.left(), r.top(), 2 * k, 2 * k), 180, -90);
        path.lineTo(r.right() - k, r.top());
        path.arcTo(QRectF(r.right() - 2 * k, r.top(), 2 * k, 2 * k), 90, -90);
        path.lineTo(r.right(), r.bottom() + 1);
        p.setPen(QPen(Theme::current().primaryLight, Stroke::hairline));
        p.drawPath(path);
    }
};

} // namespace

MainPage::MainPage(Updater* updater, QWidget* parent)
    : Page(parent)
    , _updater(updater) {
    setObjectName(QStringLiteral("mainPage"));
    setAppBarVisible(false);
    setTitle(QStringLiteral("Tolvanex"));
    // The content follows the first frame.
    installEventFilter(this);
    _setupUpdateListeners();
}

MainPage::~MainPage() = default;

void MainPage::_buildContent() {
    if (_home)
        return;
    removeEventFilter(this);
    if (const Status font = finishProgramFontLoad(); !font)
        qWarning("%s", qPrintable(font.error()));

    // Built from the page down, each widget made where it stays: a subtree moved in later would be
    // styled again, widget by widget.
    _drawerController = new SlideInDrawer(this);
    setBody(_drawerController);
    _home = new Page(_drawerController);
    _home->setObjectName(QStringLiteral("mainPageHome"));
    _drawerController->setMainWidget(_home);
    _home->setTitle(QStringLiteral("Tolvanex"));
    _home->setCenterTitle(true);
    QToolButton* menu = AppBar::makeIconButton(
        Icons::material(QStringLiteral("menu"), Theme::current().onPrimary), tr("Menu"), _home->appBar());
    menu->setObjectName(QStringLiteral("drawerButton"));
    _home->setLeading(menu);
    QToolButton* palette =
        _home->addActionButton(Icons::material(QStringLiteral("color_lens"), Theme::current().onPrimary),
                               tr("Select a theme"), [this] { showThemeDialog(this); });
    palette->setObjectName(QStringLiteral("themeButton"));
    _home->setBody(_buildGrid(_home));

    // The panel's content is built by the drawer list; until then it is an empty area.
    _drawerPanel = new QWidget;
    _drawerPanel->setObjectName(QStringLiteral("drawerPanel"));
    _drawerController->setPanel(_drawerPanel);
    connect(menu, &QToolButton::clicked, _drawerController, &SlideInDrawer::open);
    connect(_drawerController, &SlideInDrawer::panelShowing, this, &MainPage::_buildDrawerContent);
    if (_drawerContent)
        _home->installEventFilter(this); // its first frame goes out without the drawer's content
}

Page* MainPage::home() {
    _buildContent();
    return _home;
}

SlideInDrawer* MainPage::drawer() {
    _buildContent();
    return _drawerController;
}

QList<FeatureCard*> MainPage::cards() {
    _buildContent();
    return _cards;
}

int MainPage::columnCount() {
    _buildContent();
    return _columns;
}

QWidget* MainPage::drawerPanel() {
    _buildContent();
    _buildDrawerContent();
    return _drawerPanel;
}

void MainPage::setDrawerContent(std::function<void(QWidget*)> build) {
    _drawerContent = std::move(build);
    // The first frame of the content goes out without it.
    if (_home)
        _home->installEventFilter(this);
}

void MainPage::_buildDrawerContent() {
    if (!_drawerContent || !_drawerPanel)
        return;
    _home->removeEventFilter(this);
    std::exchange(_drawerContent, {})(_drawerPanel);
}

QWidget* MainPage::_buildGrid(QWidget* parent) {
    auto* frame = new GridFrame(parent);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 0);
    _scroll = new QScrollArea(frame);
    _scroll->setObjectName(QStringLiteral("mainGrid"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(false);
    _scroll->viewport()->setAutoFillBackground(false);
    _grid = new QWidget;
    _grid->setObjectName(QStringLiteral("mainGridCells"));
    _grid->setAutoFillBackground(false);
    _scroll->setWidget(_grid); // while empty, so that the cards are made in place
    for (const RegisteredPage& page : cardPages()) {
        _cards.append(_buildMenuItem(page.cardLabel, page.route));
        _cards.last()->setPicture(page.cardPicture);
    }
    _scroll->viewport()->installEventFilter(this);
    layout->addWidget(_scroll);
    return frame;
}

FeatureCard* MainPage::_buildMenuItem(const QString& label, const QString& route) {
    return new FeatureCard(label, route, _grid);
}

int MainPage::_getCrossAxisCount(const QWidget* context) const {
    const QWidget* window = context ? context->window() : nullptr;
    return crossAxisCountFor(window ? window->width() : width());
}

// Square cells without gaps, as many columns as the window's width allows. Whether the scroll bar
// shows is decided here from the full width, so showing it can never make it unnecessary again.
void MainPage::_layoutGrid() {
    if (!_scroll || !_grid)
        return;
    _columns = _getCrossAxisCount(this);
    const int rows = (int(_cards.size()) + _columns - 1) / _columns;
    QScrollBar* bar = _scroll->verticalScrollBar();
    const int barWidth = bar->sizeHint().width();
    const int fullWidth = _scroll->viewport()->width() + (bar->isVisible() ? barWidth : 0);
    const bool scrolls = rows * (fullWidth / _columns) > _scroll->viewport()->height();
    const int width = scrolls ? fullWidth - barWidth : fullWidth;
    const int cell = std::max(1, width / _columns);
    _scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    _grid->resize(width, rows * cell);
    for (int i = 0; i < _cards.size(); ++i) {
        const int row = i / _columns, column = i % _columns;
        // The last column takes the pixels the division leaves over.
        const int w = column == _columns - 1 ? width - column * cell : cell;
        _cards[i]->setGeometry(column * cell, row * cell, w, cell);
    }
}

bool MainPage::eventFilter(QObject* watched, QEvent* event) {
    if (_scroll && watched == _scroll->viewport() && event->type() == QEvent::Resize)
        _layoutGrid();
    // Each after the frame that shows its place is out, on a later turn: a timer of 0 ms would run
    // within this one.
    if (watched == this && event->type() == QEvent::Paint && !_home)
        QTimer::singleShot(1, this, &MainPage::_buildContent);
    if (watched == _home && event->type() == QEvent::Paint && _drawerContent)
        QTimer::singleShot(1, this, &MainPage::_buildDrawerContent);
    return Page::eventFilter(watched, event);
}

void MainPage::_setupUpdateListeners() {
    if (!_updater)
        return;
    // The page is the context: an offer that arrives after the page has gone opens nothing.
    connect(_updater, &Updater::completion, this, &MainPage::_showUpdateReadyDialog);
    connect(_updater, &Updater::installOffered, this, &MainPage::_showUpdateReadyDialog);
}

void MainPage::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    if (_updaterStarted)
        return;
    _updaterStarted = true;
    QTimer::singleShot(0, this, &MainPage::_checkForDownloadedUpdate);
}

// The re-check for an installer downloaded in an earlier run comes first; the new version check and
// download start only once it is over.
void MainPage::_checkForDownloadedUpdate() {
    if (!_updater)
        return;
    QPointer<Updater> updater = _updater;
    updater->checkForDownloadedUpdate([updater] {
        if (updater)
            updater->checkAndStartDownload();
    });
}

void MainPage::_showUpdateReadyDialog(const QString& fileName, const QString& version) {
    showUpdateReadyDialog(this, _updater, fileName, version);
}

} // namespace tolvanex
