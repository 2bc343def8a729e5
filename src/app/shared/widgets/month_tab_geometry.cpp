/*
 * Works out where the month tabs of both bar forms lie, as plain rectangles in widget coordinates.
 * The same rectangles serve for painting and for hit testing.
 */
#include "shared/widgets/month_tab_geometry.h"

#include <algorithm>

namespace plenora {

HorizontalMonthTabGeometry HorizontalMonthTabGeometry::forWidth(double width, double labelHeight)
{
    HorizontalMonthTabGeometry g;
    g.width = std::max(0.0, width);
    g.innerWidth = std::max(0.0, g.width - 2 * kPadding);
    // Example: width 576 gives an inner width of 568 and tabs of (568 − 88) / 12 = 40. Any width
    // under 96 clamps the tab width to 0.
    g.tabWidth = std::max(0.0, (g.innerWidth - 11 * kGap) / 12);
    g.tabHeight = labelHeight + 2 * kLabelPadding;
    return g;
}

QRectF HorizontalMonthTabGeometry::tab(int index) const
{
    // index is not checked, so an index outside 0..11 gives a rectangle beyond the tabs.
    return QRectF(kPadding + index * (tabWidth + kGap), kPadding, tabWidth, tabHeight);
}

std::optional<QRectF> HorizontalMonthTabGeometry::indicator(int selected) const
{
    if (selected < 0 || selected > 11) {
        return std::nullopt;
    }
    return tab(selected);
}

std::optional<int> HorizontalMonthTabGeometry::hitTest(QPointF point) const
{
    if (tabWidth <= 0) {
        return std::nullopt;
    }
    for (int i = 0; i < 12; ++i) {
        const QRectF r = tab(i);
        // The test is half open: a point exactly on a tab's right or bottom edge is outside it.
        if (point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom()) {
            return i;
        }
    }
    return std::nullopt;
}

VerticalMonthTabGeometry VerticalMonthTabGeometry::forLabelHeight(double labelHeight)
{
    VerticalMonthTabGeometry g;
    g.tabHeight = labelHeight + 2 * kLabelPadding;
    return g;
}

QRectF VerticalMonthTabGeometry::tab(int index) const
{
    return QRectF(kSidePadding, kTopPadding + index * (tabHeight + kGap), kWidth - 2 * kSidePadding, tabHeight);
}

double VerticalMonthTabGeometry::contentHeight() const
{
    // A gap is counted after every tab, the last one included: 16 + 12 × (tabHeight + 4).
    return 2 * kTopPadding + 12 * (tabHeight + kGap);
}

std::optional<int> VerticalMonthTabGeometry::hitTest(QPointF point) const
{
    // Unlike the horizontal form there is no zero-width guard, because the tab width here is fixed
    // at 52 − 8 = 44.
    for (int i = 0; i < 12; ++i) {
        const QRectF r = tab(i);
        if (point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom()) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace plenora
