/*
 * Lays out the visible items as a grid of equal tiles. place() turns a count, width, column count,
 * ratio and spacing into tile rectangles. heightForWidth() uses it to size the grid, counting at
 * least the reserved tiles. setGeometry() applies it to the visible items, offset by the margins.
 * The column callback is asked for each inner width, and the result is never below one.
 */
#include "platform/ui/aspect_grid_layout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plenora::platform::ui {

// A ratio that is not positive falls back to 1, so the division in place() keeps a positive,
// finite height.
AspectGridLayout::AspectGridLayout(QWidget* parent, Columns columns, double aspectRatio, int spacing)
    : ItemListLayout(parent), columns_(std::move(columns)), aspect_(aspectRatio > 0 ? aspectRatio : 1), spacing_(spacing)
{
}

int AspectGridLayout::columnsFor(int width) const { return std::max(1, columns_ ? columns_(width) : 1); }

QList<QRectF> AspectGridLayout::place(int count, int width, int columns, double aspectRatio, int spacing)
{
    QList<QRectF> out;
    columns = std::max(1, columns);
    // Tile width is what remains after columns - 1 gaps, split evenly. For example, width 620, 3
    // columns and spacing 10 give tiles 200 wide. A width too narrow for the gaps gives zero-width
    // tiles.
    const double tileWidth = std::max(0.0, (double(width) - double(spacing) * (columns - 1)) / columns);
    const double tileHeight = tileWidth / aspectRatio;
    for (int i = 0; i < count; ++i) {
        const int r = i / columns;
        const int c = i % columns;
        out.append(QRectF(c * (tileWidth + spacing), r * (tileHeight + spacing), tileWidth, tileHeight));
    }
    return out;
}

int AspectGridLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    int shown = 0;
    for (QLayoutItem* item : items_) {
        shown += item->isEmpty() ? 0 : 1;
    }
    shown = std::max(shown, reserved_);
    if (shown == 0) {
        return m.top() + m.bottom();
    }
    const QList<QRectF> rects = place(shown, inner, columnsFor(inner), aspect_, spacing_);
    // The last rectangle lies in the bottom row, so its rounded-up bottom is the content height.
    return int(std::ceil(rects.back().bottom())) + m.top() + m.bottom();
}

QSize AspectGridLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

QSize AspectGridLayout::sizeHint() const
{
    const int w = 600;
    return {w, heightForWidth(w)};
}

void AspectGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            shown.append(item);
        }
    }
    const QList<QRectF> rects =
        place(int(shown.size()), area.width(), columnsFor(area.width()), aspect_, spacing_);
    for (int i = 0; i < shown.size(); ++i) {
        const QRectF r = rects[i].translated(area.topLeft());
        // Edges rounded on their own so neighbouring tiles keep the spacing exactly.
        const QPoint topLeft(int(std::lround(r.left())), int(std::lround(r.top())));
        const QPoint bottomRight(int(std::lround(r.right())), int(std::lround(r.bottom())));
        shown[i]->setGeometry(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())));
    }
}

}  // namespace plenora::platform::ui
