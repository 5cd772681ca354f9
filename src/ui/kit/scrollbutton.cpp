/*
 * Follows a scroll bar and drives it from a round button. The bar's value changes go to the
 * tracker, marked as the user's or the program's; the tracker's changed signal then refreshes the
 * icon, tool tip and visibility. A click animates the bar from its present value to the end that
 * the tracker points to.
 */
#include "ui/kit/scrollbutton.h"

#include "ui/kit/easing.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

namespace tolvanex {

ScrollButton::ScrollButton(QAbstractScrollArea* controller, QWidget* parent)
    : QToolButton(parent)
    , _controller(controller) {
    setObjectName(QStringLiteral("scrollButton"));
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(IconSize::standard);
    // Elevation 4 of a Material floating button.
    Elevation::apply(this, Elevation::card);

    _animation = new QVariantAnimation(this);
    _animation->setDuration(scrollMs);
    _animation->setEasingCurve(materialEaseInOut());
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (!_controller)
            return;
        // setValue() emits valueChanged before it returns, so _scrollListener() runs while the
        // flag is up and reports the step as the program's. A queued connection would find the
        // flag already down.
        _programMove = true;
        _controller->verticalScrollBar()->setValue(value.toInt());
        _programMove = false;
    });

    if (_controller) {
        QScrollBar* bar = _controller->verticalScrollBar();
        // The tracker starts from the bar's present value, so a view that is already scrolled is
        // measured from there.
        _tracker.setOffset(bar->value());
        connect(bar, &QScrollBar::valueChanged, this, &ScrollButton::_scrollListener);
    }
    connect(&_tracker, &ScrollDirectionTracker::changed, this, &ScrollButton::_rebuild);
    connect(this, &QToolButton::clicked, this, [this] {
        if (_tracker.pointsToEnd())
            _scrollToBottom();
        else
            _scrollToTop();
    });
    _rebuild();
}

ScrollButton::~ScrollButton() = default;

void ScrollButton::_scrollListener(int offset) {
    _tracker.offsetChanged(offset, !_programMove);
}

void ScrollButton::_rebuild() {
    const bool down = _tracker.pointsToEnd();
    setIcon(Icons::material(down ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"),
                            Theme::current().onPrimary, 24));
    setToolTip(down ? tr("Scroll to the end") : tr("Scroll to the top"));
    setVisible(_tracker.visible());
    // Brings the button above siblings that were created or raised after it.
    if (_tracker.visible())
        raise();
}

void ScrollButton::_scrollToTop() {
    _animateTo(0);
}

// The end is read at the press: content that grew since the last notification is still reached.
void ScrollButton::_scrollToBottom() {
    if (_controller)
        _animateTo(_controller->verticalScrollBar()->maximum());
}

void ScrollButton::_animateTo(int offset) {
    if (!_controller)
        return;
    // A press during a jump starts a new one from where the bar now stands, with the full duration
    // again.
    _animation->stop();
    _animation->setStartValue(_controller->verticalScrollBar()->value());
    _animation->setEndValue(offset);
    _animation->start();
}

void ScrollButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::current();
    QColor fill = theme.primary;
    if (isDown())
        fill = fill.darker(115);
    else if (underMouse())
        fill = fill.lighter(108);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(rect());
    // QRect centres round down: in a 40 pixel button the centre is (19, 19), in a 24 pixel icon
    // (11, 11), so the icon moves by (8, 8) and has 8 pixels on each side.
    const QRect iconRect(QPoint(0, 0), iconSize());
    icon().paint(&p, iconRect.translated(rect().center() - iconRect.center()));
}

} // namespace tolvanex
