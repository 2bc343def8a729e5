#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace plenora {

// The month tab labels, index 0 (January) to 11 (December).
inline const std::array<QString, 12> kMonthTabLabels = {
    QStringLiteral("ENE"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("ABR"),
    QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AGO"),
    QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DIC")};

// Where the tabs of the horizontal month bar lie, in bar coordinates: a padding of 4, twelve
// tabs of one width w = (W − 88) / 12 over the inner width W = width − 8 with gaps of 8 between
// them, each 10 + label height + 10 tall. Narrower than 96 the tabs have no width and nothing
// can be hit.
struct HorizontalMonthTabGeometry {
    static constexpr double kPadding = 4;
    static constexpr double kGap = 8;
    static constexpr double kLabelPadding = 10;
    static constexpr double kIndicatorRadius = 12;
    static constexpr double kLabelSize = 11;

    double width = 0;
    double innerWidth = 0;
    double tabWidth = 0;
    double tabHeight = 0;

    static HorizontalMonthTabGeometry forWidth(double width, double labelHeight);

    double barHeight() const { return tabHeight + 2 * kPadding; }
    QRectF tab(int index) const;
    // Lies under the selected tab; none for a month outside 0..11.
    std::optional<QRectF> indicator(int selected) const;
    // The tab under a point; none in a gap, in the padding, or outside.
    std::optional<int> hitTest(QPointF point) const;
};

// The vertical form: a panel 52 wide with a padding of 4 left and right and 8 at the top, the
// tabs from the top down, each the inner width wide, 8 + label height + 8 tall, with 4 below it.
struct VerticalMonthTabGeometry {
    static constexpr double kWidth = 52;
    static constexpr double kSidePadding = 4;
    static constexpr double kTopPadding = 8;
    static constexpr double kLabelPadding = 8;
    static constexpr double kGap = 4;
    static constexpr double kFillRadius = 10;
    static constexpr double kLabelSize = 10;

    double tabHeight = 0;

    static VerticalMonthTabGeometry forLabelHeight(double labelHeight);

    QRectF tab(int index) const;
    // The height the twelve tabs take with the padding above and below.
    double contentHeight() const;
    std::optional<int> hitTest(QPointF point) const;
};

// A tap on the month tabs: the tab under the press must be the tab under the release.
class MonthTabTap {
public:
    // Gives whether the press is on a tab (a press in a gap goes on to what lies beneath).
    bool press(std::optional<int> hit)
    {
        pressed_ = hit.value_or(-1);
        return pressed_ >= 0;
    }
    // The tapped tab, if the release is on the pressed one.
    std::optional<int> release(std::optional<int> hit)
    {
        const int pressed = pressed_;
        pressed_ = -1;
        if (hit && *hit == pressed) {
            return hit;
        }
        return std::nullopt;
    }

private:
    int pressed_ = -1;
};

}  // namespace plenora
