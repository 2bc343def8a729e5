/*
 * Applies sticker edits to a CanvasDrawing. Each method first checks the index, or that a sticker
 * is waiting, and on failure returns false and changes nothing. Otherwise it adds, replaces or
 * removes exactly one sticker.
 */
#include "features/canvas/canvas_sticker_layout.h"

namespace plenora {

bool CanvasStickerLayout::placeAt(CanvasDrawing& drawing, QPointF p)
{
    if (!pending_) {
        return false;
    }
    drawing.addSticker(CanvasSticker(p.x(), p.y(), *pending_, kStickerSize, 0.0));
    // Clearing pending means a chosen sticker is placed once; later taps return false until
    // setPending is called again.
    pending_.reset();
    return true;
}

bool CanvasStickerLayout::move(CanvasDrawing& drawing, int index, QPointF delta)
{
    if (!drawing.hasSticker(index)) {
        return false;
    }
    const CanvasSticker& s = drawing.stickers()[std::size_t(index)];
    // Moves by an offset from the current centre, not to an absolute point.
    drawing.replaceSticker(index, s.movedTo(s.center() + delta));
    return true;
}

bool CanvasStickerLayout::resize(CanvasDrawing& drawing, int index, double size)
{
    if (!drawing.hasSticker(index)) {
        return false;
    }
    drawing.replaceSticker(index, drawing.stickers()[std::size_t(index)].withSize(size));
    return true;
}

bool CanvasStickerLayout::remove(CanvasDrawing& drawing, int index)
{
    if (!drawing.hasSticker(index)) {
        return false;
    }
    drawing.removeSticker(index);
    return true;
}

}  // namespace plenora
