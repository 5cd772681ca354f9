/*
 * Frames a nested navigator with a title bar and lets the mouse move, resize and lock the result.
 * One event filter, set on the window, the widgets inside it and four corner handles, turns drags
 * and double clicks into geometry and mode changes. Each change is stored first, and _apply then
 * brings the widgets into line with it. The handles are siblings of the window, so the window has
 * to place, raise and delete them itself.
 */
#include "ui/workspaces/floatingwindow.h"

#include "ui/kit/appbar.h"
#include "ui/kit/framedbox.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/sizes.h"
#include "ui/kit/theme.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// A widget painted by a function, antialiased and without a pen (the grip bar, the corner handles).
class Painted : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;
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

} // namespace

FloatingWindow::FloatingWindow(const PageCatalogue::Factory& page, QWidget* area)
    : QWidget(area) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Spacing::xxs, Spacing::xxs, Spacing::xxs, Spacing::xxs);
    column->setSpacing(0);
    // The title bar in the dark primary colour with its grip bar of 40 x 5 in the light one.
    _title = new Painted([](QPainter& p, const QRectF& r) {
        p.fillRect(r, Theme::current().primaryDark);
        p.setBrush(Theme::current().primaryLight);
        p.drawRoundedRect(QRectF(r.center().x() - 20, r.center().y() - 2.5, 40, 5), 2.5, 2.5);
    });
    _title->setObjectName(QStringLiteral("windowTitleBar"));
    _title->setFixedHeight(ControlSize::iconButton);
    _title->setCursor(Qt::SizeAllCursor);
    auto* row = new QHBoxLayout(_title);
    row->setContentsMargins(Spacing::xs, 0, Spacing::xs, 0);
    _lock = AppBar::makeIconButton(Icons::material(QStringLiteral("lock_open"), OnDark::text),
                                   QStringLiteral("Lock"));
    _lock->setObjectName(QStringLiteral("lockButton"));
    connect(_lock, &QToolButton::clicked, this, &FloatingWindow::toggleLock);
    row->addWidget(_lock);
    row->addStretch();
    _close = AppBar::makeIconButton(Icons::material(QStringLiteral("close"), OnDark::text),
                                    QStringLiteral("Close"));
    _close->setObjectName(QStringLiteral("closeWindowButton"));
    connect(_close, &QToolButton::clicked, this, &FloatingWindow::closeRequested);
    row->addWidget(_close);
    column->addWidget(_title);
    _navigator = makeNavigatorPage(page, this); // built where it stays, so styled once
    column->addWidget(_navigator, 1);

    static const Corner corners[] = {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft,
                                     Corner::BottomRight};
    for (Corner c : corners) {
        // Parented to the area, because the window would clip the part of a handle beyond its
        // edge. The filter is installed by hand, as _watch walks only the window's own children.
        auto* h = new Painted(
            [](QPainter& p, const QRectF& r) {
                p.setBrush(Theme::current().primaryLight);
                p.drawEllipse(r);
            },
            area);
        h->setObjectName(QStringLiteral("resizeHandle%1").arg(int(c)));
        h->setFixedSize(ControlSize::sizeGrip, ControlSize::sizeGrip);
        h->setCursor(Qt::SizeFDiagCursor);
        h->hide();
        h->installEventFilter(this);
        // The corner's number is the handle's index; _cornerOf returns it and eventFilter casts it
        // back to a Corner.
        _handles[int(c)] = h;
    }
    // Runs after the bar and the navigator are built, so that the walk finds them; later widgets
    // are caught by ChildAdded.
    _watch(this);
    _apply();
}

// Handles that the area has already deleted read null here, and deleting null does nothing.
FloatingWindow::~FloatingWindow() {
    for (const QPointer<QWidget>& h : _handles)
        delete h.data();
}

// Covers the whole widget tree, since a filter sees only events of the objects it is set on.
// Watching a widget twice does no harm: Qt keeps a single entry for the same filter.
void FloatingWindow::_watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            _watch(child);
}

void FloatingWindow::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
}

// Locking also ends resize mode, so the handles stay hidden after unlocking until the mode is
// switched on again.
void FloatingWindow::toggleLock() {
    _locked = !_locked;
    if (_locked)
        _resizing = false;
    _lock->setIcon(
        Icons::material(_locked ? QStringLiteral("lock") : QStringLiteral("lock_open"), OnDark::text));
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
    // The stored geometry keeps fractions: from x = 10, two steps of 0.4 give 10.8 and the window
    // lands on 11, where rounding each step would leave it on 10.
    _geometry.translate(dx, dy);
    _apply();
}

void FloatingWindow::resizeBy(Corner corner, double dx, double dy) {
    if (_locked || !_resizing)
        return;
    _geometry = resizeFloating(_geometry, corner, dx, dy);
    _apply();
}

void FloatingWindow::_apply() {
    setGeometry(_geometry.toRect());
    // The order must match the numbering of Corner, as entry i places _handles[i].
    const QPointF corners[] = {_geometry.topLeft(), _geometry.topRight(), _geometry.bottomLeft(),
                               _geometry.bottomRight()};
    for (int i = 0; i < 4; ++i) {
        if (!_handles[i])
            continue;
        // The handle's top left goes 15 px left of and above its corner: (200, 100) gives (185,
        // 85).
        _handles[i]->move((corners[i] - QPointF(15, 15)).toPoint());
        _handles[i]->setVisible(_resizing && !_locked);
        if (_handles[i]->isVisible())
            _handles[i]->raise();
    }
}

void FloatingWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFramedBox(p, rect(), {Theme::current().background, Theme::current().primaryDark, 2, 10});
}

// 4 means "not a handle", so callers test for less than 4 before casting to Corner.
int FloatingWindow::_cornerOf(const QObject* object) const {
    for (int i = 0; i < 4; ++i)
        if (_handles[i] && _handles[i].data() == object)
            return i;
    return 4;
}

bool FloatingWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // Pages opened later arrive this way; unwatched, a press in them would not bring the
        // window to the front.
        if (child->isWidgetType())
            _watch(child);
        break;
    }
    case QEvent::MouseButtonPress: {
        // Comes before the handles are raised, since the slot may raise the window over them. An
        // ignored press travels on to the parent widget, so one click can emit this several times.
        Q_EMIT pressed();
        for (const QPointer<QWidget>& h : _handles)
            if (h && h->isVisible())
                h->raise();
        auto* me = static_cast<QMouseEvent*>(event);
        const int corner = _cornerOf(watched);
        // A press on the lock or close button arrives with the button as `watched`, so it starts
        // no drag and reaches the button.
        if (watched == _title || corner < 4) {
            _dragFrom = me->globalPosition();
            _dragSource = watched;
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (_dragSource && watched == _dragSource) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Global positions, because the dragged widget moves under the pointer and its local
            // coordinates shift with it. Each step counts from the last: a press at x = 100, then
            // moves to 104 and 107, give 4 and 3.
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
        // A double click on a handle passes through. Elsewhere in the window it is kept from the
        // widget under it, even when the window is locked and the mode stays as it is.
        const int corner = _cornerOf(watched);
        if (corner < 4)
            break;
        // Once per double tap, however far the event travels up the window's widgets.
        toggleResizeMode();
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvanex
