/*
 * Builds the shared easing curves as single cubic Bézier segments from (0, 0) to (1, 1) that
 * differ only in their first control point.
 */
#include "platform/ui/easing.h"

#include <QPointF>

namespace plenora::platform::ui {

QEasingCurve easeOut()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
}

QEasingCurve easeInOut()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
}

}  // namespace plenora::platform::ui
