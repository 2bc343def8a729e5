/*
 * Paints a canvas page in two passes. First, paintBackground fills the sheet and draws the page
 * type's ruled lines or dots. Then paint draws every finished stroke, and the in-progress one,
 * into a transparent offscreen image the size of the repainted rectangle, and draws that image
 * over the background. Both passes are limited to the dirty rectangle, cut to the page and to any
 * clip, so a partial repaint only touches what changed. All strokes share that one image, which is
 * why an eraser's Clear mode removes earlier ink but not the background.
 */
#include "features/canvas/canvas_painter.h"

#include "platform/ui/brightness.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace plenora {

namespace {
// Page-type names compared with pageType; any other string gets a plain sheet with no pattern.
const QString kVision = QStringLiteral("vision");
const QString kLines = QStringLiteral("lines");
const QString kDots = QStringLiteral("dots");
constexpr QRgb kVisionTint = 0xFF8B6914;
constexpr QRgb kVisionDot = 0xFF6B4F12;
constexpr QRgb kInkMuted = 0xFF8A8494;
}  // namespace

QColor CanvasPainter::backgroundFill(const QString& pageType, QRgb sheetColor)
{
    const QColor sheet = QColor::fromRgba(sheetColor);
    // Only the vision type is tinted; lines, dots and unknown types all share the plain sheet
    // fill.
    if (pageType != kVision) {
        return sheet;
    }
    return platform::ui::lerpColor(sheet, QColor::fromRgba(kVisionTint), 0.35);
}

std::vector<double> CanvasPainter::lineRows(double height)
{
    std::vector<double> rows;
    // Rows start at 32, not 0, so no line sits on the top edge, and a row equal to the height is
    // left out. Example: height 100 gives 32, 64, 96; a height of 32 or less gives none.
    for (double y = 32; y < height; y += 32) {
        rows.push_back(y);
    }
    return rows;
}

std::vector<QPointF> CanvasPainter::dotCentres(const QString& pageType, QSizeF size)
{
    std::vector<QPointF> out;
    if (pageType == kVision) {
        // Vision dots lie on a 40-pixel grid, 10 in from each cell's corner. Example: a 100×60
        // sheet gives x 10, 50, 90 and y 10, 50, so 6 dots.
        for (double y = 0; y < size.height(); y += 40) {
            for (double x = 0; x < size.width(); x += 40) {
                out.emplace_back(x + 10, y + 10);
            }
        }
    } else if (pageType == kDots) {
        // Dots pages use a 24-pixel grid starting 16 in; a width of 70 gives x 16, 40, 64. Vision
        // cells are tested before the +10 offset, so their centres can fall up to 10 past the
        // edge; dots-page centres never do.
        for (double y = 16; y < size.height(); y += 24) {
            for (double x = 16; x < size.width(); x += 24) {
                out.emplace_back(x, y);
            }
        }
    }
    return out;
}

// Repaints the whole sheet by treating its full rectangle as dirty.
void CanvasPainter::paint(QPainter& p, QSizeF size) const { paint(p, size, QRectF(QPointF(0, 0), size)); }

void CanvasPainter::paintBackground(QPainter& p, const QString& pageType, QRgb sheetColor, QSizeF size,
                                    const QRectF& area)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The fill covers the area grown by one pixel and cut to the sheet, so the edge pixels of a
    // fractional dirty rectangle are filled too.
    p.fillRect(QRectF(QPointF(0, 0), size) & area.adjusted(-1, -1, 1, 1), backgroundFill(pageType, sheetColor));
    if (pageType == kLines) {
        QPen pen(platform::ui::withAlpha(QColor::fromRgba(kInkMuted), 0.20));
        pen.setWidth(0);  // a hairline
        p.setPen(pen);
        for (double y : lineRows(size.height())) {
            // Rows more than a pixel outside the area are skipped; a drawn row spans the full
            // width, and the painter's clip limits what lands.
            if (y < area.top() - 1 || y > area.bottom() + 1) {
                continue;
            }
            p.drawLine(QPointF(0, y), QPointF(size.width(), y));
        }
    } else if (pageType == kDots || pageType == kVision) {
        const bool vision = pageType == kVision;
        // Vision dots are larger (radius 2) and much fainter (8 % alpha) than dots-page dots
        // (radius 1.5, 25 %).
        const double radius = vision ? 2.0 : 1.5;
        p.setPen(Qt::NoPen);
        p.setBrush(vision ? platform::ui::withAlpha(QColor::fromRgba(kVisionDot), 0.08)
                          : platform::ui::withAlpha(QColor::fromRgba(kInkMuted), 0.25));
        for (const QPointF& c : dotCentres(pageType, size)) {
            // A centre up to 3 pixels outside the area is still drawn, since a dot of radius up to
            // 2, plus antialiasing, can spill into it.
            if (!area.adjusted(-3, -3, 3, 3).contains(c)) {
                continue;
            }
            p.drawEllipse(c, radius, radius);
        }
    }
    p.restore();
}

void CanvasPainter::paint(QPainter& p, QSizeF size, const QRectF& dirty) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The part being repainted: patterns and strokes outside it are left out.
    QRectF area = QRectF(QPointF(0, 0), size) & dirty;
    // A clip can be narrower than the dirty rectangle, so the area shrinks to it and no work is
    // done where nothing will show.
    if (p.hasClipping()) {
        area &= p.clipBoundingRect();
    }
    paintBackground(p, pageType_, sheetColor_, size, area);

    // The strokes' own layer, at the device's resolution, over the part being repainted.
    const QRect target = area.toAlignedRect();
    // The offscreen layer is skipped when the area is empty or no stroke has two points, since
    // paintStroke would draw nothing.
    if (!target.isEmpty() && hasVisibleStroke()) {
        const QTransform device = p.deviceTransform();
        const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        // The layer's scale is the largest of 1, the device pixel ratio and the painter's x scale,
        // so strokes stay sharp on dense screens and when zoomed. Example: a 100×50 target with a
        // ratio of 2 and no zoom makes a 200×100 image.
        const qreal scale = std::max<qreal>({1.0, dpr, std::hypot(device.m11(), device.m12())});
        QImage layer(QSize(int(std::ceil(target.width() * scale)), int(std::ceil(target.height() * scale))),
                     QImage::Format_ARGB32_Premultiplied);
        // With the image's ratio set, lp works in logical coordinates while filling the larger
        // pixel grid.
        layer.setDevicePixelRatio(scale);
        // The layer starts transparent, so wherever an eraser clears it, the background shows
        // after drawImage.
        layer.fill(Qt::transparent);
        {
            // lp is scoped so that it ends before the layer is drawn onto p.
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing, true);
            // Shifting by the target's top-left maps page coordinates onto the layer's origin.
            lp.translate(-target.topLeft());
            const QRectF visible(target);
            for (const CanvasStroke& s : strokes_) {
                paintStroke(lp, s, visible);
            }
            // The in-progress stroke is drawn last, so it lies over, or erases, the finished
            // strokes.
            if (inProgress_) {
                paintStroke(lp, *inProgress_, visible);
            }
        }
        p.drawImage(QRectF(target), layer);
    }
    p.restore();
}

// Single-point strokes draw nothing, so only strokes of two or more points count.
bool CanvasPainter::hasVisibleStroke() const
{
    for (const CanvasStroke& s : strokes_) {
        if (s.points().size() >= 2) {
            return true;
        }
    }
    return inProgress_ && inProgress_->points().size() >= 2;
}

QRectF CanvasPainter::strokeBounds(const CanvasStroke& s)
{
    const auto& pts = s.points();
    if (pts.empty()) {
        return {};
    }
    // Starting from the first point lets the min/max scan run without sentinel values.
    double left = pts[0].x(), right = left, top = pts[0].y(), bottom = top;
    for (const QPointF& q : pts) {
        left = std::min(left, q.x());
        right = std::max(right, q.x());
        top = std::min(top, q.y());
        bottom = std::max(bottom, q.y());
    }
    // Pads by half the pen width plus 2 for antialiasing. Example: points (10,10) and (30,20) with
    // width 6 give the box (5,5) to (35,25).
    const double half = s.width() / 2 + 2;
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-half, -half, half, half);
}

void CanvasPainter::paintStroke(QPainter& p, const CanvasStroke& s, const QRectF& visible)
{
    const auto& pts = s.points();
    if (pts.size() < 2) {
        return;
    }
    // Only the runs of segments that reach the repainted part are stroked; a round-capped,
    // round-joined line is the union of its segments' outlines, and the runs are filled as one
    // shape, so the pixels inside that part are those of the whole path.
    const double half = s.width() / 2 + 2;
    // The visible rectangle grows by the same padding as in strokeBounds, so a segment whose ink,
    // and not only its centre line, reaches the area still counts.
    const QRectF reach = visible.adjusted(-half, -half, half, half);
    QPainterPath path;
    bool inRun = false;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const QPointF& a = pts[i - 1];
        const QPointF& b = pts[i];
        // A segment counts as near when its bounding box overlaps reach; a diagonal passing beside
        // the area can still be kept, which only adds drawing.
        const bool near = std::max(a.x(), b.x()) >= reach.left() && std::min(a.x(), b.x()) <= reach.right() &&
                          std::max(a.y(), b.y()) >= reach.top() && std::min(a.y(), b.y()) <= reach.bottom();
        if (!near) {
            // A far segment ends the run; the next near one opens a new subpath with moveTo, so no
            // line is drawn across the gap.
            inRun = false;
            continue;
        }
        if (!inRun) {
            path.moveTo(a);
            inRun = true;
        }
        path.lineTo(b);
    }
    if (path.isEmpty()) {
        return;
    }
    // Under Clear the pen's colour has no effect, but its width, caps and joins still shape what
    // is cleared.
    QPen pen(s.isEraser() ? QColor(Qt::transparent) : QColor::fromRgba(s.color()));
    pen.setWidthF(s.width());
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // The mode is set for every stroke because they share one painter; otherwise a pen stroke
    // after an eraser would also clear.
    p.setCompositionMode(s.isEraser() ? QPainter::CompositionMode_Clear : QPainter::CompositionMode_SourceOver);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

}  // namespace plenora
