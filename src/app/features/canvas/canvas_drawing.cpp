/*
 * Keeps a page's strokes and stickers, the stroke being drawn and a bounded undo stack. Undoable
 * edits call pushUndo() before changing anything, so each snapshot is the state just before the
 * edit and undo() restores it by popping the newest. strokesRevision_ grows whenever the committed
 * stroke list is replaced or extended, letting callers tell when the strokes changed. A stroke
 * goes through beginStroke, then extendStroke for each point, then endStroke.
 */
#include "features/canvas/canvas_drawing.h"

#include <algorithm>

namespace plenora {

double CanvasDrawing::contentRight() const
{
    double right = 0;
    for (const CanvasStroke& stroke : strokes_) {
        for (const QPointF& p : stroke.points()) {
            // Half the width is added because the line reaches that far past its points; a point
            // at x 100 with width 8 reaches 104.
            right = std::max(right, p.x() + stroke.width() / 2);
        }
    }
    for (const CanvasSticker& sticker : stickers_) {
        // The sticker is measured as centred on x, so it reaches half its size to the right.
        right = std::max(right, sticker.x() + sticker.size() / 2);
    }
    return right;
}

void CanvasDrawing::load(const CanvasContent& content)
{
    strokes_ = content.strokes;
    stickers_ = content.stickers;
    ++strokesRevision_;
    sheetColor_ = content.backgroundColor;
}

CanvasStroke CanvasDrawing::cloneStroke(const CanvasStroke& stroke)
{
    std::vector<QPointF> points(stroke.points().begin(), stroke.points().end());
    return {std::move(points), stroke.color(), stroke.width(), stroke.isEraser()};
}

void CanvasDrawing::pushUndo()
{
    CanvasSnapshot snap;
    snap.strokes.reserve(strokes_.size());
    for (const CanvasStroke& s : strokes_) {
        snap.strokes.push_back(cloneStroke(s));
    }
    snap.stickers = stickers_;
    history_.push_back(std::move(snap));
    // With kMaxHistory at 30, the 31st snapshot drops the oldest from the front, leaving 30.
    if (int(history_.size()) > kMaxHistory) {
        history_.erase(history_.begin());
    }
}

bool CanvasDrawing::undo()
{
    if (history_.empty()) {
        return false;
    }
    CanvasSnapshot last = std::move(history_.back());
    history_.pop_back();
    strokes_ = std::move(last.strokes);
    stickers_ = std::move(last.stickers);
    ++strokesRevision_;
    return true;
}

void CanvasDrawing::beginStroke(CanvasStroke stroke)
{
    pushUndo();
    current_ = std::move(stroke);
}

std::optional<QRectF> CanvasDrawing::extendStroke(QPointF p)
{
    if (!current_) {
        return std::nullopt;
    }
    // The previous last point is read before appending, so the returned area covers only the new
    // segment, padded by half the width plus 2; width 6 from (10,10) to (20,14) gives (5,5) to
    // (25,19).
    const QPointF last = current_->points().back();
    current_ = current_->withPoint(p);
    const double half = current_->width() / 2 + 2;
    return QRectF(last, p).normalized().adjusted(-half, -half, half, half);
}

bool CanvasDrawing::endStroke()
{
    // A single-point stroke is not kept, while the snapshot taken by beginStroke stays on the
    // stack.
    const bool kept = current_->points().size() > 1;
    if (kept) {
        strokes_.push_back(std::move(*current_));
        ++strokesRevision_;
    }
    current_.reset();
    return kept;
}

void CanvasDrawing::addSticker(CanvasSticker sticker)
{
    pushUndo();
    stickers_.push_back(std::move(sticker));
}

void CanvasDrawing::replaceSticker(int index, CanvasSticker sticker)
{
    stickers_[std::size_t(index)] = std::move(sticker);
}

void CanvasDrawing::removeSticker(int index)
{
    pushUndo();
    stickers_.erase(stickers_.begin() + index);
}

}  // namespace plenora
