// The month tabs: geometry as pure functions, then the wiring of the two views.
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "shared/widgets/month_tab_bar.h"
#include "shared/widgets/vertical_month_tabs.h"
#include "support/await.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace plenora;
using plenora::test::waitUntil;

namespace {
// Label height passed to both geometries in the pure cases. The expected tab heights below (34
// across, 30 down) hold for this value.
constexpr double kLabel = 14;  // a label height for the pure cases
}

// Each width below checks that the 12 tabs split what is left after 4 of padding at each end and
// 11 gaps of 8. At 1000 wide that is (1000 - 8 - 88) / 12, about 75.3 per tab. At 96 nothing is
// left, so the tab width is 0. Narrower widths such as 95 would give a negative width and are
// expected to stay at 0.
TEST(MonthTabGeometry, HorizontalTabsShareTheInnerWidth)
{
    struct Case {
        double width;
        double tabWidth;
    } cases[] = {{1000, (992 - 88) / 12.0}, {400, (392 - 88) / 12.0}, {96, 0}, {95, 0}, {60, 0}, {0, 0}};
    for (const Case& c : cases) {
        const auto g = HorizontalMonthTabGeometry::forWidth(c.width, kLabel);
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(g.tabWidth, c.tabWidth);
        EXPECT_DOUBLE_EQ(g.tabHeight, 34);
        EXPECT_DOUBLE_EQ(g.barHeight(), 42);
        // The flush-end checks apply only when the tabs have width. Below 96 there is no width to
        // place them against.
        if (c.width >= 96) {
            EXPECT_DOUBLE_EQ(g.tab(0).left(), 4) << "ENE flush with the left end";
            EXPECT_NEAR(g.tab(11).right(), c.width - 4, 1e-9) << "DIC flush with the right end";
        }
        // The indicator sits exactly on its tab for every month 0 through 11. Anything outside
        // that range gives no indicator.
        for (int s = 0; s < 12; ++s) {
            EXPECT_EQ(g.indicator(s), std::optional<QRectF>(g.tab(s))) << "covers exactly tab " << s;
        }
        EXPECT_FALSE(g.indicator(12));
        EXPECT_FALSE(g.indicator(-1));
    }
}

// At 400 wide each tab is (392 - 88) / 12, about 25.3. A tab's top-left corner counts as a hit.
// Points in a gap, in the 4 of side padding, or in the 8 rows by which the 42-high bar exceeds the
// 34-high tabs do not.
TEST(MonthTabGeometry, HorizontalHitsTabsButNotGapsOrPadding)
{
    const auto g = HorizontalMonthTabGeometry::forWidth(400, kLabel);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(g.hitTest(g.tab(i).center()), std::optional<int>(i));
        EXPECT_EQ(g.hitTest(g.tab(i).topLeft()), std::optional<int>(i));
    }
    const double gapX = g.tab(3).right() + 4;  // the middle of the gap after ABR
    EXPECT_EQ(g.hitTest(QPointF(gapX, 20)), std::nullopt);
    EXPECT_EQ(g.hitTest(QPointF(2, 20)), std::nullopt) << "padding";
    EXPECT_EQ(g.hitTest(QPointF(100, 1)), std::nullopt) << "padding above";
    EXPECT_EQ(g.hitTest(QPointF(100, 40)), std::nullopt) << "padding below";
    EXPECT_EQ(g.hitTest(QPointF(398, 20)), std::nullopt);

    // At 80 wide the tabs have zero width, so every whole x across the bar must miss.
    const auto narrow = HorizontalMonthTabGeometry::forWidth(80, kLabel);
    for (double x = 0; x < 80; x += 1) {
        ASSERT_EQ(narrow.hitTest(QPointF(x, 20)), std::nullopt) << "tabs without width take no taps";
    }
}

// Down the side, tab i starts at 8 + 34 * i: 30 of tab plus a gap of 4. The tabs are 44 wide with
// 4 on each side, 52 in all. The content is 8 above, twelve pitches of 34, and 8 below, which is
// 424.
TEST(MonthTabGeometry, VerticalTabsStackFromTheTop)
{
    const auto g = VerticalMonthTabGeometry::forLabelHeight(kLabel);
    EXPECT_DOUBLE_EQ(g.tabHeight, 30);
    EXPECT_EQ(g.tab(0), QRectF(4, 8, 44, 30));
    EXPECT_EQ(g.tab(11), QRectF(4, 8 + 11 * 34, 44, 30));
    EXPECT_DOUBLE_EQ(g.contentHeight(), 16 + 12 * 34);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(g.hitTest(g.tab(i).center()), std::optional<int>(i));
        // Two below a tab's bottom lands in the middle of the 4-high gap.
        EXPECT_EQ(g.hitTest(QPointF(26, g.tab(i).bottom() + 2)), std::nullopt) << "gap below " << i;
        EXPECT_EQ(g.hitTest(QPointF(2, g.tab(i).center().y())), std::nullopt) << "side padding";
    }
}

// Both label-style functions share one signature, so one loop checks them together. Selected
// labels are ink at weight 700 and the rest ink-muted at 500, in both light and dark.
TEST(MonthTabBar, LabelsStayInkAndInkMutedInBothThemes)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        for (auto style : {&MonthTabBar::labelStyle, &VerticalMonthTabs::labelStyle}) {
            EXPECT_EQ(style(b, true).color, AppColors::ink);
            EXPECT_EQ(style(b, true).weight, 700);
            EXPECT_EQ(style(b, false).color, AppColors::inkMuted);
            EXPECT_EQ(style(b, false).weight, 500);
        }
    }
    EXPECT_DOUBLE_EQ(MonthTabBar::labelStyle(Brightness::light, true).size, 11);
    EXPECT_DOUBLE_EQ(VerticalMonthTabs::labelStyle(Brightness::light, true).size, 10);
}

// The bar only reports taps. The selected month's own tab is reported too, a gap reports nothing,
// and the selection stays at 3 because only setSelectedMonth moves it.
TEST(MonthTabBar, ATapReportsItsMonthAndChangesNothing)
{
    std::vector<int> taps;
    MonthTabBar bar(3, [&](int m) { taps.push_back(m); });
    bar.resize(600, bar.sizeHint().height());
    bar.show();
    const auto g = bar.geometryNow();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, g.tab(7).center().toPoint());
    QTest::mouseClick(&bar, Qt::LeftButton, {}, g.tab(3).center().toPoint());  // the selected one
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPointF(g.tab(5).right() + 4, 20).toPoint());  // a gap
    EXPECT_EQ(taps, (std::vector<int>{7, 3}));
    EXPECT_EQ(bar.selectedMonth(), 3);
}

// The indicator starts on month 0 without animating. A new month slides it over. After a resize it
// settles on the tab's new place, ending at 900 - 4 = 896.
TEST(MonthTabBar, TheIndicatorSlidesToTheNewMonthAndFollowsTheWidth)
{
    MonthTabBar bar(0, [](int) {});
    bar.resize(600, bar.sizeHint().height());
    bar.show();
    EXPECT_EQ(bar.shownIndicator(), *bar.geometryNow().indicator(0)) << "in place from the start";
    bar.setSelectedMonth(11);
    EXPECT_TRUE(bar.isAnimating());
    ASSERT_TRUE(waitUntil([&] { return !bar.isAnimating(); }));
    EXPECT_EQ(bar.shownIndicator(), *bar.geometryNow().indicator(11));
    bar.resize(900, bar.height());
    ASSERT_TRUE(waitUntil([&] { return !bar.isAnimating(); }));
    EXPECT_EQ(bar.shownIndicator(), *bar.geometryNow().indicator(11));
    EXPECT_NEAR(bar.shownIndicator().right(), 896, 1e-9);
}

// In vertical form the bar holds the vertical tabs at their own 52 width. Taps report months as
// across, and the gap under tab 4 reports nothing. Once the indicator has slid, the new month
// takes the lavender fill at 0.55 and the old one is fully transparent.
TEST(MonthTabBar, TheVerticalFormTapsAndFillsTheSelectedTab)
{
    std::vector<int> taps;
    MonthTabBar bar(2, [&](int m) { taps.push_back(m); }, Qt::Vertical);
    bar.resize(52, 640);
    bar.show();
    VerticalMonthTabs* tabs = bar.verticalTabs();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->width(), 52);
    const auto g = tabs->geometryNow();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, g.tab(9).center().toPoint());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, g.tab(2).center().toPoint());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPointF(26, g.tab(4).bottom() + 2).toPoint());
    EXPECT_EQ(taps, (std::vector<int>{9, 2}));
    const QColor selected = AppColors::withAlpha(AppColors::lavender, 0.55);
    EXPECT_EQ(tabs->tabFill(2), selected);
    bar.setSelectedMonth(9);
    ASSERT_TRUE(waitUntil([&] { return !tabs->isAnimating(); }));
    EXPECT_EQ(tabs->tabFill(9), selected);
    EXPECT_EQ(tabs->tabFill(2).alpha(), 0);
}
