#pragma once

#include "features/canvas/canvas_drawing.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace plenora {

// Where the stickers of a drawing go: the sticker waiting for a tap on the sheet, the selected
// one, and what placing, moving, resizing and deleting do. An index that names no sticker is
// left alone (the selection may outlive its sticker after an undo).
class CanvasStickerLayout {
public:
    static constexpr double kStickerSize = 48;

    const std::optional<QString>& pending() const { return pending_; }
    const std::optional<int>& selected() const { return selected_; }
    // Whether the selection names a sticker of the drawing (the size panel shows then).
    bool selectionShown(const CanvasDrawing& drawing) const { return selected_ && drawing.hasSticker(*selected_); }

    // A sticker text the next tap places.
    void setPending(const QString& text) { pending_ = text; }
    void select(int index) { selected_ = index; }

    // Places the waiting sticker centred on `p`, kStickerSize wide, unturned; false when none waits.
    bool placeAt(CanvasDrawing& drawing, QPointF p);
    // False when the index names no sticker.
    bool move(CanvasDrawing& drawing, int index, QPointF delta);
    bool resize(CanvasDrawing& drawing, int index, double size);
    bool remove(CanvasDrawing& drawing, int index);

private:
    std::optional<QString> pending_;
    std::optional<int> selected_;
};

}  // namespace plenora
