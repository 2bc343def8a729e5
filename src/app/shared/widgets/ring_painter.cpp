/*
 * Paints a progress ring into a square canvas: first a full track circle, then a clockwise arc
 * from the top coloured by a conical gradient. The state is four values fixed at construction,
 * which shouldRepaint compares between two painters.
 */
#include "shared/widgets/ring_painter.h"

#include "platform/ui/brightness.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace plenora {

RingPainter::RingPainter(double value, double strokeWidth, QColor arcColor, QColor trackColor)
    : value_(value), strokeWidth_(strokeWidth), arcColor_(arcColor), trackColor_(trackColor)
{
}

QRectF RingPainter::arcBounds(QSizeF size)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    // For width 56 the radius is (56 − 6) / 2 = 25, which keeps the stroke inside the canvas.
    const double r = radiusFor(size.width());
    return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
}

QColor RingPainter::sweepColorAt(double degreesFromTop) const
{
    // Angles outside 0..360 are clamped; 90° gives t = 0.25, a quarter of the way from half alpha
    // to full.
    const double t = std::clamp(degreesFromTop / 360.0, 0.0, 1.0);
    return platform::ui::lerpColor(platform::ui::withAlpha(arcColor_, 0.5), arcColor_, t);
}

void RingPainter::paint(QPainter& painter, QSizeF size) const
{
    const QRectF bounds = arcBounds(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen track(trackColor_, kStroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(track);
    painter.drawEllipse(bounds);
    if (value_ > 0) {
        // Qt's conical gradient runs counter-clockwise from its angle; from the top (90°) its
        // position p lies at 360 × (1 − p) degrees clockwise from the top.
        QConicalGradient sweep(bounds.center(), 90);
        sweep.setColorAt(0.0, arcColor_);
        // Position 1 (half alpha) falls at the top and position 0 (full colour) after a whole
        // turn, matching sweepColorAt; a quarter arc ends at position 0.75.
        sweep.setColorAt(1.0, platform::ui::withAlpha(arcColor_, 0.5));
        QPen arc(QBrush(sweep), kStroke, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(arc);
        // Values above 1 draw at most one full turn, and the negative span runs clockwise.
        const double sweepDegrees = std::min(value_, 1.0) * 360.0;
        painter.drawArc(bounds, 90 * 16, -static_cast<int>(std::lround(sweepDegrees * 16)));
    }
    painter.restore();
}

bool RingPainter::shouldRepaint(const RingPainter& old) const
{
    return old.value_ != value_ || old.arcColor_ != arcColor_ || old.trackColor_ != trackColor_;
}

}  // namespace plenora
