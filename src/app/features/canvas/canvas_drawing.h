#pragma once

#include "features/canvas/canvas_models.h"

#include <QRectF>

#include <optional>
#include <vector>

namespace plenora {

// The strokes and stickers of a page at one moment, for undo. Taking one copies every stroke
// with its own point list; the stickers are immutable and shared by value.
struct CanvasSnapshot {
    std::vector<CanvasStroke> strokes;
    std::vector<CanvasSticker> stickers;
};

// The drawing of a page: its strokes and stickers over the sheet colour, the stroke being drawn,
// and the undo stack (at most kMaxHistory snapshots, the oldest dropped first). Drawing a stroke,
// placing a sticker and deleting one take a snapshot first; moving or resizing a sticker does not.
class CanvasDrawing {
public:
    static constexpr int kMaxHistory = 30;

    const std::vector<CanvasStroke>& strokes() const { return strokes_; }
    const std::vector<CanvasSticker>& stickers() const { return stickers_; }
    const std::optional<CanvasStroke>& currentStroke() const { return current_; }
    const std::vector<CanvasSnapshot>& history() const { return history_; }
    bool canUndo() const { return !history_.empty(); }
    QRgb sheetColor() const { return sheetColor_; }
    void setSheetColor(QRgb color) { sheetColor_ = color; }
    CanvasContent content() const { return {strokes_, stickers_, sheetColor_}; }
    // Grows whenever the committed strokes change (a stroke added, undo, loading).
    quint64 strokesRevision() const { return strokesRevision_; }
    // How far right the strokes and stickers reach (0 when empty).
    double contentRight() const;

    // The strokes, stickers and sheet colour of a page as read.
    void load(const CanvasContent& content);

    void pushUndo();
    static CanvasStroke cloneStroke(const CanvasStroke& stroke);
    // Back to the last snapshot; false when there is none.
    bool undo();

    // A stroke in progress from its first point, after a snapshot.
    void beginStroke(CanvasStroke stroke);
    // The next point of the stroke in progress, and the area its new segment covers; none when
    // no stroke is being drawn.
    std::optional<QRectF> extendStroke(QPointF p);
    // Ends the stroke in progress (there must be one): it becomes the last of the strokes when it
    // has more than one point. True when it did.
    bool endStroke();

    bool hasSticker(int index) const { return index >= 0 && index < int(stickers_.size()); }
    // After a snapshot.
    void addSticker(CanvasSticker sticker);
    // No snapshot: a move or a new size. The index must name a sticker.
    void replaceSticker(int index, CanvasSticker sticker);
    // After a snapshot. The index must name a sticker.
    void removeSticker(int index);

private:
    std::vector<CanvasStroke> strokes_;
    std::vector<CanvasSticker> stickers_;
    std::optional<CanvasStroke> current_;
    std::vector<CanvasSnapshot> history_;
    QRgb sheetColor_ = kCanvasCream;
    quint64 strokesRevision_ = 0;
};

}  // namespace plenora
