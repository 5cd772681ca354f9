/*
 * Turns successive offsets into a direction and a visible state. offsetChanged() measures the step
 * and restarts the idle timer; both it and the timeout end in _update(), the one place that emits
 * changed().
 */
#include "core/shell/scrolldirectiontracker.h"

namespace tolvanex {

ScrollDirectionTracker::ScrollDirectionTracker(QObject* parent)
    : QObject(parent) {
    _idle.setSingleShot(true);
    _idle.setInterval(defaultIdleMs);
    connect(&_idle, &QTimer::timeout, this, [this] { _update(0, false); });
}

ScrollDirectionTracker::~ScrollDirectionTracker() = default;

void ScrollDirectionTracker::setOffset(double offset) {
    _offset = offset;
}

void ScrollDirectionTracker::offsetChanged(double offset, bool userDriven) {
    const double delta = offset - _offset;
    _offset = offset;
    // A repeated offset does not restart the timer, so it cannot keep the button showing.
    if (delta == 0)
        return;
    // Started before _update(), so scrolling() is already true for whoever handles changed().
    _idle.start();
    _update(userDriven ? (delta > 0 ? 1 : -1) : 0, true);
}

void ScrollDirectionTracker::_update(int direction, bool scrolling) {
    const bool wasVisible = _visible, wasPointing = _pointsToEnd;
    if (direction > 0 && !_pointsToEnd) {
        _pointsToEnd = true;
        _visible = true;
    } else if (direction < 0 && _pointsToEnd) {
        _pointsToEnd = false;
        _visible = true;
    }
    if (!scrolling)
        _visible = false;
    // Moving from 0 to 40 and on to 60 signals once; turning back to 30 signals again.
    if (_visible != wasVisible || _pointsToEnd != wasPointing)
        Q_EMIT changed();
}

} // namespace tolvanex
