#pragma once

#include "features/canvas/canvas_models.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace plenora {

// Draws the sheet of a canvas page: the background of its page type ("vision" a darkened
// sheet with faint dots, "lines" ruled lines, "dots" a dot grid, anything else plain) and the
// strokes over it. The strokes share one layer above the background, so an eraser stroke clears
// what the strokes before it drew and the background shows through; nothing is cached between
// paints. It holds references: the strokes must outlive the paint.
class CanvasPainter {
public:
    CanvasPainter(const std::vector<CanvasStroke>& strokes, const CanvasStroke* inProgress, QString pageType,
                  QRgb sheetColor)
        : strokes_(strokes), inProgress_(inProgress), pageType_(std::move(pageType)), sheetColor_(sheetColor)
    {
    }

    // Paints into (0, 0, size).
    void paint(QPainter& painter, QSizeF size) const;
    // The same, where only the part within dirty needs to be right (a widget's paint event).
    void paint(QPainter& painter, QSizeF size, const QRectF& dirty) const;
    // The sheet is redrawn on every rebuild.
    bool shouldRepaint(const CanvasPainter&) const { return true; }

    // The fill of the background: the sheet colour, moved 35 % of the way towards 0xFF8B6914 on a
    // "vision" page.
    static QColor backgroundFill(const QString& pageType, QRgb sheetColor);
    // The rows of a "lines" page of that height: 32, 64, ... below the height.
    static std::vector<double> lineRows(double height);
    // The dot centres of a "dots" or "vision" page (none for other types).
    static std::vector<QPointF> dotCentres(const QString& pageType, QSizeF size);

    // The background of a page type (fill and pattern) over (0, 0, size), right within area.
    static void paintBackground(QPainter& p, const QString& pageType, QRgb sheetColor, QSizeF size,
                                const QRectF& area);
    // One stroke, right within visible: skipped below 2 points, an eraser clears. The painter
    // should draw on the strokes' own layer (or, for a pen stroke, over what lies beneath it).
    static void paintStroke(QPainter& p, const CanvasStroke& s, const QRectF& visible);
    // The area a stroke's pixels can reach.
    static QRectF strokeBounds(const CanvasStroke& s);

private:
    bool hasVisibleStroke() const;

    const std::vector<CanvasStroke>& strokes_;
    const CanvasStroke* inProgress_;
    QString pageType_;
    QRgb sheetColor_;
};

}  // namespace plenora
