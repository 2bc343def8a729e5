#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <optional>
#include <utility>

class QPainter;

namespace plenora::platform::ui {

// A drop shadow: offset, blur radius, spread and colour (all in logical pixels).
struct BoxShadow {
    QPointF offset;
    double blurRadius = 0;
    double spreadRadius = 0;
    QColor color;

    // The Gaussian standard deviation a blur radius stands for.
    double sigma() const { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }
    bool operator==(const BoxShadow&) const = default;
};

// A linear gradient between two points given in alignment units of the box: (-1, -1) is the
// top-left corner, (1, 1) the bottom-right one.
struct LinearGradientSpec {
    QPointF begin{-1, -1};
    QPointF end{1, 1};
    QVector<std::pair<double, QColor>> stops;
    bool operator==(const LinearGradientSpec&) const = default;
};

// What a box paints: shadows, then its fill (colour or gradient), then a border of a width
// lying inside the box edge; all with the same circular corner radius.
struct BoxDecoration {
    std::optional<QColor> color;
    std::optional<LinearGradientSpec> gradient;
    std::optional<QColor> borderColor;
    double borderWidth = 0;
    double borderRadius = 0;
    QVector<BoxShadow> shadows;

    bool operator==(const BoxDecoration&) const = default;
};

// A rounded rectangle whose corner radius shrinks evenly to fit the box (a radius larger than
// half the shorter side gives a pill, never an elliptical corner).
QPainterPath roundedRectPath(const QRectF& rect, double radius);
double fittedRadius(const QRectF& rect, double radius);

void paintShadow(QPainter& painter, const QRectF& rect, double radius, const BoxShadow& shadow);
// The shadow as paintShadow paints it through the clip `clip` (logical coordinates), the same
// pixels: for a box that clips what it paints to its own shape. The painter is clipped to `clip`
// alone (set with its current render hints) or not at all. On a raster device at one device pixel
// per logical pixel, the picture is made with the clip already applied and blended unclipped,
// which costs a fraction of blending it through a curved clip; elsewhere it is painted through it.
void paintShadowThrough(QPainter& painter, const QRectF& rect, double radius, const BoxShadow& shadow,
                        const QPainterPath& clip);
void paintBoxDecoration(QPainter& painter, const QRectF& rect, const BoxDecoration& decoration);
// The fill and border alone (no shadows).
void paintBoxFillAndBorder(QPainter& painter, const QRectF& rect, const BoxDecoration& decoration);

}  // namespace plenora::platform::ui
