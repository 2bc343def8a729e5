#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace plenora {

// Draws a progress ring: the full circle of the track, then, for a value above 0, the arc from
// the top clockwise through value × 360°, both 6 wide with round caps. The arc is coloured by a
// sweep from the arc colour at half alpha at the top to the full colour after a whole turn.
class RingPainter {
public:
    RingPainter(double value, double strokeWidth, QColor arcColor, QColor trackColor);

    double value() const { return value_; }
    double strokeWidth() const { return strokeWidth_; }
    QColor arcColor() const { return arcColor_; }
    QColor trackColor() const { return trackColor_; }

    void paint(QPainter& painter, QSizeF size) const;
    // Whether this painter draws differently from `old`: value, arc or track colour differ
    // (the stroke width is not compared).
    bool shouldRepaint(const RingPainter& old) const;

    // The ring's radius in a canvas of width w: (w − 6) / 2.
    static double radiusFor(double width) { return (width - kStroke) / 2; }
    // The arc's bounding square for a canvas.
    static QRectF arcBounds(QSizeF size);
    // The arc colour at an angle measured clockwise from the top (0 to 360 degrees).
    QColor sweepColorAt(double degreesFromTop) const;

    static constexpr double kStroke = 6;

private:
    double value_;
    double strokeWidth_;
    QColor arcColor_;
    QColor trackColor_;
};

}  // namespace plenora
