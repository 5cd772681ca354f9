#include "ui/kit/slideindrawer.h"

#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariantAnimation>

namespace tolvanex {

namespace {

constexpr qreal kSlide = 0.75;      // the page moves right by this share of the width
constexpr qreal kShrink = 0.85;     // and shrinks to this share of its size
constexpr qreal kPanelWidth = 0.75; // the panel's share of the width
constexpr qreal kPanelStart = 0.75; // the panel's scale when closed

// Widgets whose own horizontal drags mean something else.
bool ownsHorizontalDrag(const QWidget* widget, const QWidget* stop) {
    for (const QWidget* w = widget; w && w != stop; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
            qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
            return true;
    }
    return false;
}

} // namespace

SlideInDrawer::SlideInDrawer(QWidget* parent)
    : OpenableWidget(parent)
    , _panelHost(new QWidget(this))
    , _closer(new QWidget(this))
    , _animation(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("slideInDrawer"));
    _panelHost->setObjectName(QStringLiteral("slideInDrawerPanel"));
    _panelHost->hide();
    _applyPanelPalette();

    // Covers the shrunken page: takes its input and closes the drawer on a tap.
    _closer->setObjectName(QStringLiteral("slideInDrawerCloser"));
    _closer->setAccessibleName(QStringLiteral("Close drawer"));
    _closer->setFocusPolicy(Qt::StrongFocus);
    _closer->setCursor(Qt::PointingHandCursor);
    _closer->hide();
    _closer->installEventFilter(this);

    _animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _setProgress(value.toReal()); });

    // Drags start on any child (buttons, lists), so the drawer watches the pointer application-wide
    // and keeps only the events aimed at its own widgets.
    qApp->installEventFilter(this);
}

SlideInDrawer::~SlideInDrawer() = default;

void SlideInDrawer::setMainWidget(QWidget* widget) {
    if (_main == widget)
        return;
    delete _main;
    _main = widget;
    if (_main) {
        if (_main->parentWidget() != this) // one made in the drawer is styled once
            _main->setParent(this);
        _main->show();
        _closer->raise();
    }
    _layout();
}

void SlideInDrawer::setPanel(QWidget* panel) {
    if (_panel == panel)
        return;
    delete _panel;
    _panel = panel;
    if (_panel) {
        if (_panel->parentWidget() != _panelHost)
            _panel->setParent(_panelHost);
        _panel->setGeometry(_panelHost->rect());
        _panel->show();
    }
    _layout();
}

void SlideInDrawer::_setOpen(bool open, bool animate) {
    const bool changed = open != _open;
    _open = open;
    if (animate)
        _animateTo(open ? 1.0 : 0.0);
    else
        _setProgress(open ? 1.0 : 0.0);
    if (open && _main && _main->isAncestorOf(QApplication::focusWidget()))
        _closer->setFocus(Qt::OtherFocusReason);
    if (changed)
        Q_EMIT openChanged(open);
}

void SlideInDrawer::_animateTo(qreal target) {
    _animation->stop();
    if (qFuzzyCompare(_progress + 1, target + 1)) {
        _setProgress(target);
        return;
    }
    // A drag may leave the drawer half-way: the rest of the way takes its share of the full time.
    _animation->setDuration(qMax(1, int(kDurationMs * qAbs(target - _progress))));
    _animation->setStartValue(_progress);
    _animation->setEndValue(target);
    _animation->start();
}

void SlideInDrawer::_setProgress(qreal progress) {
    _progress = qBound(0.0, progress, 1.0);
    _layout();
    update();
}

QRect SlideInDrawer::_mainRect(qreal t) const {
    const qreal scale = 1.0 - (1.0 - kShrink) * t;
    const int w = qRound(width() * scale);
    const int h = qRound(height() * scale);
    return QRect(qRound(width() * kSlide * t), (height() - h) / 2, w, h);
}

QRect SlideInDrawer::_panelRect(qreal t) const {
    const qreal scale = kPanelStart + (1.0 - kPanelStart) * t;
    const int full = qRound(width() * kPanelWidth);
    const int w = qRound(full * scale);
    const int h = qRound(height() * scale);
    return QRect(full - w, (height() - h) / 2, w, h);
}

void SlideInDrawer::_layout() {
    const bool shown = _progress > 0;
    if (shown && _panelHost->isHidden())
        Q_EMIT panelShowing();
    _panelHost->setVisible(shown);
    _panelHost->setGeometry(_panelRect(_progress));
    if (_panel)
        _panel->setGeometry(_panelHost->rect());
    if (_main)
        _main->setGeometry(_mainRect(_progress));
    _closer->setGeometry(_mainRect(_progress));
    _closer->setVisible(shown);
    if (shown)
        _closer->raise();
}

void SlideInDrawer::_applyPanelPalette() {
    const Theme& theme = Theme::current();
    QPalette p = _panelHost->palette();
    p.setColor(QPalette::WindowText, theme.onPrimary);
    _panelHost->setPalette(p);
    // The application style sheet stops palettes from reaching styled children: its variant names them.
    if (_panelHost->property("variant").toString() != QLatin1String(Variant::onPrimaryPanel))
        setVariant(_panelHost, Variant::onPrimaryPanel);
}

void SlideInDrawer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _layout();
}

void SlideInDrawer::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter painter(this);
    if (_progress <= 0) {
        painter.fillRect(rect(), theme.background);
        return;
    }
    QLinearGradient backdrop(0, 0, width(), height());
    backdrop.setColorAt(0, theme.primaryDark);
    backdrop.setColorAt(1, theme.primary);
    painter.fillRect(rect(), backdrop);

    // A soft shadow under the shrunken page lifts it off the panel.
    Elevation::paint(painter, _mainRect(_progress), Radius::card, Elevation::drawer, _progress);
}

bool SlideInDrawer::_ownsWidget(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && (widget == this || isAncestorOf(widget));
}

bool SlideInDrawer::_isFocusWidgetHere(const QObject* watched) const {
    // Compared, not cast: the filter sees the objects of every library, the engine's among them.
    const QWidget* focus = QApplication::focusWidget();
    return focus && static_cast<const QObject*>(focus) == watched && (focus == this || isAncestorOf(focus));
}

void SlideInDrawer::_tabAround(bool backwards) {
    QList<QWidget*> ring{_closer};
    for (QWidget* w = _closer->nextInFocusChain(); w && w != _closer; w = w->nextInFocusChain())
        if (_panelHost->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled() && !w->focusProxy())
            ring << w;
    const qsizetype at = ring.indexOf(QApplication::focusWidget());
    const qsizetype n = ring.size();
    const qsizetype next = at < 0 ? (backwards ? n - 1 : 0) : (at + (backwards ? n - 1 : 1)) % n;
    ring.at(next)->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool SlideInDrawer::eventFilter(QObject* watched, QEvent* event) {
    if (_sendingRelease)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (_ownsWidget(watched))
            return _filterMouse(static_cast<QWidget*>(watched), event);
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // While open, Tab goes round the closer and the panel's controls: the shrunken page takes none.
        if (_open && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && _isFocusWidgetHere(watched)) {
            _tabAround(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (watched == _closer &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            close();
            return true;
        }
        // Esc closes the open drawer, wherever in it (or on the page beside it) the focus is.
        if (_open && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            _ownsWidget(watched)) {
            close();
            return true;
        }
    }
        [[fallthrough]];
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        // The shrunken page takes no input.
        if (_progress > 0 && _main && _main->isAncestorOf(qobject_cast<QWidget*>(watched)))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool SlideInDrawer::_filterMouse(QWidget* target, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF global = mouse->globalPosition();
    const bool onPage = target == _closer || (_main && _main->isAncestorOf(target)) || target == _main;
    if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        _pressed = !ownsHorizontalDrag(target, this);
        _dragging = false;
        _pressPos = _lastPos = global;
        _pressProgress = _progress;
        _lastTime = QDateTime::currentMSecsSinceEpoch();
        _velocity = 0;
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        if (!_pressed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPointF delta = global - _pressPos;
        if (!_dragging) {
            const bool horizontal =
                qAbs(delta.x()) > QApplication::startDragDistance() && qAbs(delta.x()) > 2 * qAbs(delta.y());
            const bool towardsChange = _open ? delta.x() < 0 : delta.x() > 0;
            if (!horizontal || !towardsChange)
                return false;
            _beginDrag(target);
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qreal travel = qMax(1.0, width() * kSlide);
        if (now > _lastTime)
            _velocity = (global.x() - _lastPos.x()) / travel / qreal(now - _lastTime);
        _lastPos = global;
        _lastTime = now;
        _setProgress(_pressProgress + delta.x() / travel);
        return true;
    }
    // Release.
    if (mouse->button() != Qt::LeftButton)
        return false;
    const bool wasDragging = _dragging;
    _pressed = _dragging = false;
    if (wasDragging) {
        _endDrag(global);
        return true;
    }
    if (target == _closer && _closer->rect().contains(mouse->position().toPoint())) {
        close();
        return true;
    }
    return onPage && _progress > 0;
}

void SlideInDrawer::_beginDrag(QWidget* target) {
    _dragging = true;
    _animation->stop();
    // Let the pressed child forget its press without a click: a release far outside it.
    if (target != _closer) {
        const QPointF away(-100000, -100000);
        QMouseEvent release(QEvent::MouseButtonRelease, away, target->mapToGlobal(away), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        _sendingRelease = true; // it must reach the child, not this filter
        QCoreApplication::sendEvent(target, &release);
        _sendingRelease = false;
    }
}

void SlideInDrawer::_endDrag(const QPointF&) {
    // A flick decides by its direction; a slow drag by how far it went.
    constexpr qreal kFlick = 0.002; // progress per ms: the whole way in half a second
    bool open = _progress > 0.5;
    if (_velocity > kFlick)
        open = true;
    else if (_velocity < -kFlick)
        open = false;
    _setOpen(open);
}

} // namespace tolvanex
