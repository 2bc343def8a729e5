/*
 * Lays out items in wrapping rows. place computes rectangles from sizes alone, and doLayout feeds
 * it the size hints of the non-empty items. doLayout then either only measures the height or also
 * moves the items. heightForWidth measures, setGeometry applies, and sizeHint assumes a single
 * row.
 */
#include "platform/ui/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace plenora::platform::ui {

FlowLayout::FlowLayout(QWidget* parent, int spacing, int runSpacing)
    : ItemListLayout(parent), spacing_(spacing), runSpacing_(runSpacing)
{
}

QList<QRect> FlowLayout::place(const QList<QSize>& sizes, int width, int spacing, int runSpacing, bool centred)
{
    QList<QRect> out;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    qsizetype rowStart = 0;
    // Moves the row that ends at `end` (its right edge before the spacing) to the middle.
    auto centre = [&](qsizetype end, int rowRight) {
        // The shift is half of the space left beside the row: width 100 and a row right edge of 88
        // give a shift of 6.
        const int shift = centred ? std::max(0, (width - rowRight) / 2) : 0;
        for (qsizetype i = rowStart; i < end; ++i) {
            out[i].translate(shift, 0);
        }
    };
    for (QSize s : sizes) {
        // An item wider than the area is narrowed to it, and a negative width counts as 0.
        s.setWidth(std::min(s.width(), std::max(0, width)));
        // The x > 0 check keeps at least one item on every row, so a narrowed item never leaves an
        // empty row.
        if (x > 0 && x + s.width() > width) {
            // Example: width 100, spacing 8 and three items 40 wide. The third would end at 136,
            // so the row of two (right edge 88) closes, and the third starts at y = rowHeight +
            // runSpacing.
            centre(out.size(), x - spacing);
            rowStart = out.size();
            x = 0;
            y += rowHeight + runSpacing;
            rowHeight = 0;
        }
        out.append(QRect(QPoint(x, y), s));
        x += s.width() + spacing;
        rowHeight = std::max(rowHeight, s.height());
    }
    if (!out.isEmpty()) {
        // The last row never meets a wrap, so it is centred here.
        centre(out.size(), x - spacing);
    }
    return out;
}

int FlowLayout::doLayout(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    QList<QSize> sizes;
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items_) {
        // Hidden items take no place; `shown` keeps its indices parallel to `sizes` and `rects`.
        if (item->isEmpty()) {
            continue;
        }
        shown.append(item);
        sizes.append(item->sizeHint());
    }
    const QList<QRect> rects = place(sizes, area.width(), spacing_, runSpacing_, centred_);
    int bottom = 0;
    for (int i = 0; i < rects.size(); ++i) {
        // QRect::bottom is inclusive, hence the + 1 for the height used.
        bottom = std::max(bottom, rects[i].bottom() + 1);
        if (apply) {
            shown[i]->setGeometry(rects[i].translated(area.topLeft()));
        }
    }
    return bottom + m.top() + m.bottom();
}

int FlowLayout::heightForWidth(int width) const
{
    // Only the width matters here; no item is moved.
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (QLayoutItem* item : items_) {
        // The result is the largest minimum in each direction, since an item may sit alone on a
        // row.
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One row of everything.
    int w = 0;
    int h = 0;
    int n = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize s = item->sizeHint();
        // Spacing is added before every item except the first.
        w += s.width() + (n++ > 0 ? spacing_ : 0);
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    // The base class stores the rectangle before the items are placed in it.
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

}  // namespace plenora::platform::ui
