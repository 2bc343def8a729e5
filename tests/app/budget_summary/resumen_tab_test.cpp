/*
 * Tests the Resumen tab from its view model down to its widgets. ResumenViewModel::of turns a
 * BudgetMonthSummary into six balance lines and a closing line, ring slices for the outgoing
 * kinds, three bars and an axis top, and a table of sample months checks all of these. The chart
 * tests call the geometry helpers directly, ring slice paths and bar rectangles, and probe them
 * with points rather than reading pixels. The last test shows the tab reusing its views on
 * setMonth and updating only their texts, colours and chart data.
 */
#include "features/budget/tabs/resumen_tab.h"

#include "app/budget_core/budget_entry_builder.h"
#include "core/theme/app_colors.h"
#include "core/theme/themed_label.h"
#include "features/budget/tabs/resumen_balance_row.h"
#include "features/budget/tabs/resumen_bar_chart.h"
#include "features/budget/tabs/resumen_ring_chart.h"
#include "platform/state/provider.h"

#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>

namespace plenora::test {
namespace {

// Wraps entries(es) into a summary so each case can write its month as a short brace list.
BudgetMonthSummary month(std::initializer_list<E> es) { return BudgetMonthSummary(entries(es)); }

// Expected slice colours are the kind's colour at 85% alpha.
QColor at85(const QColor& c) { return AppColors::withAlpha(c, 0.85); }

// Gathers the texts in the same order as Case::amounts: the six lines, then the closing line.
QStringList amountTexts(const ResumenViewModel& m)
{
    QStringList out;
    for (const ResumenBalanceLine& l : m.lines) {
        out << l.amountText;
    }
    out << m.closing.amountText;
    return out;
}

TEST(ResumenViewModel, LinesSlicesBarsAndAxisOfAMonth)
{
    struct Case {
        const char* name;
        BudgetMonthSummary summary;
        QStringList amounts;  // the six lines, then the closing line
        QColor closingColour;
        std::vector<ResumenPieSlice> slices;
        std::array<double, 3> bars;
        QColor balanceBarColour;
        double axisTop;
    };
    const std::optional<QString> hormiga = QStringLiteral("hormiga");
    // Across these cases the closing colour is mint at zero or above and blush below zero. The
    // balance bar shows the size of the closing amount, peach when it is negative, so −400 becomes
    // a 400 bar. Every axisTop equals 1.2 × the largest bar + 100, for example 1.2 × 1000 + 100 =
    // 1300, and an empty month gives 100.
    const Case cases[] = {
        {"empty month",
         month({}),
         {"(+) $0.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "$0.00"},
         AppColors::mint,
         {},
         {0, 0, 0},
         AppColors::lavender,
         100},
        {"income only",
         month({{"income", 1000}}),
         {"(+) $1000.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "$1000.00"},
         AppColors::mint,
         {},
         {1000, 0, 1000},
         AppColors::lavender,
         1300},
        {"fixed and variable without income",
         month({{"fixed", 300}, {"variable", 100}}),
         {"(+) $0.00", "(-) $300.00", "(-) $100.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "$-400.00"},
         AppColors::blush,
         {{300, at85(AppColors::lavender), "75%"}, {100, at85(AppColors::peach), "25%"}},
         {0, 400, 400},
         AppColors::peach,
         580},
        {"legacy small expense counts, another legacy category does not",
         month({{"income", 100}, {"expense", 50, hormiga}, {"expense", 70, QStringLiteral("compras")}}),
         {"(+) $100.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "(-) $50.00", "$50.00"},
         AppColors::mint,
         {{50, at85(AppColors::butter), "100%"}},
         {100, 50, 50},
         AppColors::lavender,
         220},
        {"unpaid credit with a budgeted amount adds nothing",
         month({{"credit", 80, std::nullopt, 500.0}}),
         {"(+) $0.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "$0.00"},
         AppColors::mint,
         {},
         {0, 0, 0},
         AppColors::lavender,
         100},
        {"every kind, slices in their fixed order; shares rounded to whole percent",
         month({{"hormiga", 50}, {"savings", 50}, {"credit", 0, std::nullopt, 500.0, 100.0}, {"variable", 100},
                {"fixed", 200}, {"income", 1500}}),
         {"(+) $1500.00", "(-) $200.00", "(-) $100.00", "(-) $100.00", "(-) $50.00", "(-) $50.00", "$1000.00"},
         AppColors::mint,
         {{200, at85(AppColors::lavender), "40%"},
          {100, at85(AppColors::peach), "20%"},
          {100, at85(AppColors::blush), "20%"},
          {50, at85(AppColors::mint), "10%"},
          {50, at85(AppColors::butter), "10%"}},
         {1500, 500, 1000},
         AppColors::lavender,
         1900},
        {"thirds round to the nearest whole percent",
         month({{"fixed", 200}, {"variable", 100}}),
         {"(+) $0.00", "(-) $200.00", "(-) $100.00", "(-) $0.00", "(-) $0.00", "(-) $0.00", "$-300.00"},
         AppColors::blush,
         {{200, at85(AppColors::lavender), "67%"}, {100, at85(AppColors::peach), "33%"}},
         {0, 300, 300},
         AppColors::peach,
         460},
    };
    // In the every-kind case the expenses bar is 200 + 100 + 100 + 50 + 50 = 500 and the closing
    // is 1500 − 500 = 1000. Slices keep a fixed kind order whatever order the entries come in, and
    // their titles are shares of 500: 40%, 20%, 20%, 10% and 10%. For thirds, 200 of 300 is 66.7%,
    // shown as 67%.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResumenViewModel m = ResumenViewModel::of(c.summary);
        EXPECT_EQ(amountTexts(m), c.amounts);
        EXPECT_EQ(m.closing.color, c.closingColour);
        // The distribution is shown exactly when there is at least one slice.
        EXPECT_EQ(m.showsDistribution, !c.slices.empty());
        ASSERT_EQ(m.slices.size(), c.slices.size());
        for (std::size_t i = 0; i < c.slices.size(); ++i) {
            EXPECT_DOUBLE_EQ(m.slices[i].value, c.slices[i].value) << i;
            EXPECT_EQ(m.slices[i].color.rgba(), c.slices[i].color.rgba()) << i;
            EXPECT_EQ(m.slices[i].title, c.slices[i].title) << i;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(m.bars[i].value, c.bars[i]) << i;
        }
        EXPECT_EQ(m.bars[0].color, AppColors::mint);
        EXPECT_EQ(m.bars[1].color, AppColors::blush);
        EXPECT_EQ(m.bars[2].color, c.balanceBarColour);
        EXPECT_DOUBLE_EQ(m.axisTop, c.axisTop);
    }
}

TEST(ResumenViewModel, LabelsColoursAndWeightsOfTheAccount)
{
    const ResumenViewModel m = ResumenViewModel::of(month({}));
    QStringList labels;
    QList<QColor> colours;
    for (const ResumenBalanceLine& l : m.lines) {
        labels << l.label;
        colours << l.color;
        EXPECT_EQ(l.labelWeight, 400);
        EXPECT_EQ(l.amountWeight, 600);
    }
    EXPECT_EQ(labels, QStringList({"Total Ingresos", "Gastos fijos", "Gastos variables", "Pagos tarjetas/deudas",
                                   "Ahorro del mes", "Gastos hormiga"}));
    EXPECT_EQ(colours, QList<QColor>({AppColors::mint, AppColors::blush, AppColors::blush, AppColors::blush,
                                      AppColors::lavender, AppColors::peach}));
    EXPECT_EQ(m.closing.label, "= Dinero sobrante");
    EXPECT_EQ(m.closing.labelWeight, 700);
    EXPECT_EQ(m.closing.amountWeight, 700);
    QStringList bars;
    for (const ResumenBar& b : m.bars) {
        bars << b.label;
    }
    EXPECT_EQ(bars, QStringList({"Ingresos", "Gastos", "Balance"}));
    // 150 of 600 is a quarter, so the title is 25%.
    EXPECT_EQ(ResumenTab::pieSlice(AppColors::mint, 150, 600).title, "25%");
}

// A point at a radius and an angle measured clockwise from the top.
QPointF polar(QPointF centre, double radius, double degrees)
{
    // Subtracting 90° turns clockwise-from-top into Qt's angle with y pointing down: 0° gives (0,
    // −r), above the centre, and 90° gives (r, 0), to the right.
    const double rad = qDegreesToRadians(degrees - 90);
    return centre + QPointF(std::cos(rad) * radius, std::sin(rad) * radius);
}

TEST(ResumenCharts, RingSlicesRunClockwiseFromTheTopWithGapsAndAHole)
{
    const std::vector<ResumenPieSlice> slices{{300, AppColors::lavender, "75%"}, {100, AppColors::peach, "25%"}};
    const QPointF c(100, 100);
    // Shares 300 and 100 out of 400 put the first slice over 0° to 270° and the second over 270°
    // to 360°; band is the ring's middle radius.
    const QPainterPath first = ResumenRingChart::slicePath(slices, 0, c);
    const QPainterPath second = ResumenRingChart::slicePath(slices, 1, c);
    const double band = ResumenRingChart::kHoleRadius + ResumenRingChart::kSliceRadius / 2;
    EXPECT_TRUE(first.contains(polar(c, band, 135)));   // lower right: the first three quarters
    EXPECT_FALSE(second.contains(polar(c, band, 135)));
    EXPECT_TRUE(second.contains(polar(c, band, 315)));  // upper left: the last quarter
    EXPECT_FALSE(first.contains(polar(c, band, 315)));
    // The boundaries at the top and at nine o'clock are gaps; the hole and the outside are empty.
    for (double degrees : {0.0, 270.0}) {
        // 0° and 270° are the slice boundaries, and both points fall in the gap between slices.
        EXPECT_FALSE(first.contains(polar(c, band, degrees))) << degrees;
        EXPECT_FALSE(second.contains(polar(c, band, degrees))) << degrees;
    }
    // Points 4 inside the hole or 4 beyond the outer radius are empty; points 2 inside either edge
    // are filled.
    EXPECT_FALSE(first.contains(polar(c, ResumenRingChart::kHoleRadius - 4, 135)));
    EXPECT_FALSE(first.contains(polar(c, ResumenRingChart::kHoleRadius + ResumenRingChart::kSliceRadius + 4, 135)));
    EXPECT_TRUE(first.contains(polar(c, ResumenRingChart::kHoleRadius + 2, 135)));
    EXPECT_TRUE(first.contains(polar(c, ResumenRingChart::kHoleRadius + ResumenRingChart::kSliceRadius - 2, 135)));

    // A lone slice is the whole ring, without a gap at the top.
    const std::vector<ResumenPieSlice> one{{50, AppColors::butter, "100%"}};
    // With one slice the path covers the full ring, the top included, but not the centre, which
    // lies in the hole.
    const QPainterPath whole = ResumenRingChart::slicePath(one, 0, c);
    EXPECT_TRUE(whole.contains(polar(c, band, 0)));
    EXPECT_TRUE(whole.contains(polar(c, band, 180)));
    EXPECT_FALSE(whole.contains(c));
}

TEST(ResumenCharts, BarsRiseFromTheBaseLineInProportionToTheAxisTop)
{
    // Income 1000 gives bars 1000, 0 and 1000 and an axis top of 1300.
    const ResumenViewModel m = ResumenViewModel::of(month({{"income", 1000}}));
    const QSizeF size(400, ResumenBarChart::kHeight);
    const QRectF income = ResumenBarChart::barRect(m.bars, m.axisTop, 0, size);
    const QRectF expenses = ResumenBarChart::barRect(m.bars, m.axisTop, 1, size);
    const QRectF balance = ResumenBarChart::barRect(m.bars, m.axisTop, 2, size);
    EXPECT_DOUBLE_EQ(income.width(), ResumenBarChart::kBarWidth);
    EXPECT_DOUBLE_EQ(income.bottom(), size.height() - ResumenBarChart::kLabelReserve);
    EXPECT_DOUBLE_EQ(expenses.height(), 0);
    EXPECT_DOUBLE_EQ(expenses.bottom(), income.bottom());
    EXPECT_DOUBLE_EQ(balance.height(), income.height());
    // 1000 of 1300: a little over three quarters of the plot.
    const double plot = income.bottom() - 4;
    // The plot height is the base line minus 4, and the income bar is 1000/1300 ≈ 0.77 of it.
    EXPECT_NEAR(income.height(), plot * 1000 / 1300, 1e-9);
    EXPECT_LT(income.center().x(), expenses.center().x());
    EXPECT_LT(expenses.center().x(), balance.center().x());
    // The middle bar is centred at half of 400, that is 200.
    EXPECT_DOUBLE_EQ(expenses.center().x(), size.width() / 2);
}

TEST(ResumenTab, ShowsTheAccountAndUpdatesInPlace)
{
    // An empty container gives the tab nothing to show at first, so it starts with zero amounts, a
    // mint closing line and an axis top of 100.
    platform::ProviderContainer container;
    ResumenTab tab(container);
    tab.resize(900, 700);
    tab.show();

    const std::array<ResumenBalanceRow*, 6> rows = tab.balanceRows();
    ResumenBalanceRow* closing = tab.closingRow();
    EXPECT_EQ(rows[0]->labelView()->text(), "Total Ingresos");
    EXPECT_EQ(rows[0]->amountView()->text(), "(+) $0.00");
    EXPECT_EQ(rows[3]->labelView()->text(), "Pagos tarjetas/deudas");
    EXPECT_EQ(rows[5]->amountView()->text(), "(-) $0.00");
    EXPECT_EQ(closing->labelView()->text(), "= Dinero sobrante");
    EXPECT_EQ(closing->amountView()->text(), "$0.00");
    EXPECT_EQ(closing->amountView()->palette().color(QPalette::WindowText), AppColors::mint);
    // Bold, DemiBold and Normal are Qt's 700, 600 and 400, the weights the view model sets.
    EXPECT_EQ(closing->amountView()->font().weight(), QFont::Bold);
    EXPECT_EQ(rows[1]->amountView()->font().weight(), QFont::DemiBold);
    EXPECT_EQ(rows[1]->labelView()->font().weight(), QFont::Normal);
    EXPECT_FALSE(tab.distribution()->isVisible());
    EXPECT_DOUBLE_EQ(tab.barChart()->axisTop(), 100);

    tab.setMonth(month({{"fixed", 300}, {"variable", 100}}), 4);
    // The same row widgets come back after setMonth; only their texts and colours change.
    EXPECT_EQ(tab.balanceRows(), rows);  // the same views, new texts
    EXPECT_EQ(tab.closingRow(), closing);
    EXPECT_EQ(rows[1]->amountView()->text(), "(-) $300.00");
    EXPECT_EQ(rows[2]->amountView()->text(), "(-) $100.00");
    EXPECT_EQ(closing->amountView()->text(), "$-400.00");
    EXPECT_EQ(closing->amountView()->palette().color(QPalette::WindowText), AppColors::blush);
    EXPECT_TRUE(tab.distribution()->isVisible());
    ASSERT_EQ(tab.ringChart()->slices().size(), 2u);
    EXPECT_EQ(tab.ringChart()->slices()[0].title, "75%");
    EXPECT_DOUBLE_EQ(tab.barChart()->bars()[2].value, 400);
    EXPECT_EQ(tab.barChart()->bars()[2].color, AppColors::peach);

    tab.setMonth(month({{"income", 1000}}), 4);
    // An income-only month has no slices, so the distribution is hidden again.
    EXPECT_FALSE(tab.distribution()->isVisible());
    EXPECT_EQ(rows[0]->amountView()->text(), "(+) $1000.00");
    EXPECT_EQ(rows[1]->amountView()->text(), "(-) $0.00");
    EXPECT_EQ(closing->amountView()->palette().color(QPalette::WindowText), AppColors::mint);
    EXPECT_DOUBLE_EQ(tab.barChart()->axisTop(), 1300);
}

}  // namespace
}  // namespace plenora::test
