#pragma once

#include <QEasingCurve>

namespace tolvanex {

// Material's standard ease-in-out: the cubic Bézier (0.42, 0) (0.58, 1).
inline QEasingCurve materialEaseInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace tolvanex
