// The progress ring and its painter, the habit check cell and the week row.
#include "core/theme/app_colors.h"
#include "shared/widgets/habit_check_cell.h"
#include "shared/widgets/habit_week_row.h"
#include "shared/widgets/progress_ring.h"
#include "shared/widgets/ring_painter.h"
#include "support/await.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace plenora;
using plenora::test::waitUntil;

namespace {

// Grey track and pure blue arc, so the red and blue channels alone tell them apart in the helpers
// below.
const QColor kTrack(200, 200, 200);
const QColor kArc(0, 0, 255);

// Paints a ring with a stroke of 6 onto a white 72 by 72 image. Anything the painter leaves
// untouched stays white.
QImage paintRing(double value)
{
    QImage image(72, 72, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    RingPainter(value, 6, kArc, kTrack).paint(p, QSizeF(72, 72));
    return image;
}

// The pixel on the ring at an angle measured clockwise from the top.
QRgb onRing(const QImage& image, double degrees)
{
    // This comes to 33 for a 72 ring, as a later test checks.
    const double r = RingPainter::radiusFor(72);
    const double a = degrees * M_PI / 180.0;
    // The centre is (36, 36), and y grows downward. At 0 degrees the point is (36, 3), the top. At
    // 90 it is (69, 36), the right. So rising angles run clockwise on screen.
    return image.pixel(static_cast<int>(std::lround(36 + r * std::sin(a))), static_cast<int>(std::lround(36 - r * std::cos(a))));
}

bool isTrack(QRgb px)
{
    // Allows 12 either way for antialiasing. The arc's red of 0 fails this, as does white's blue
    // of 255.
    return std::abs(qRed(px) - 200) < 12 && std::abs(qBlue(px) - 200) < 12;
}
bool isArc(QRgb px)
{
    // The track's blue of 200 is not above 200, and white's red of 255 is not below 150, so only
    // the arc passes.
    return qBlue(px) > 200 && qRed(px) < 150;
}

}  // namespace

TEST(ProgressRing, PercentageIsClampedAndRoundedHalvesUp)
{
    struct Case {
        double p;
        const char* text;
        double clamped;
    } cases[] = {{1.4, "100%", 1}, {-0.2, "0%", 0}, {0.333, "33%", 0.333}, {0.125, "13%", 0.125},
                 {0.75, "75%", 0.75}, {0.005, "1%", 0.005}, {std::nan(""), "0%", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressRing::percentText(c.p), QString::fromLatin1(c.text)) << c.p;
        EXPECT_DOUBLE_EQ(ProgressRing::clampProgress(c.p), c.clamped);
    }
}

TEST(RingPainter, ArcRunsClockwiseFromTheTop)
{
    const QImage quarter = paintRing(0.25);
    EXPECT_TRUE(isArc(onRing(quarter, 10)));
    EXPECT_TRUE(isArc(onRing(quarter, 45)));
    EXPECT_TRUE(isArc(onRing(quarter, 80)));
    EXPECT_TRUE(isTrack(onRing(quarter, 135))) << "past the end";
    EXPECT_TRUE(isTrack(onRing(quarter, 270))) << "the left side stays track";
    EXPECT_TRUE(isTrack(onRing(quarter, 315)));

    const QImage none = paintRing(0);
    for (double deg : {0.0, 90.0, 180.0, 270.0}) {
        EXPECT_TRUE(isTrack(onRing(none, deg))) << deg;
    }
    const QImage full = paintRing(1.4);
    for (double deg : {20.0, 90.0, 180.0, 270.0, 340.0}) {
        EXPECT_TRUE(isArc(onRing(full, deg))) << deg;
    }
}

// Alpha climbs from 128 at the start of the turn to 255 at its end. Over white, a paler blue keeps
// more red, so red at 30 degrees exceeds red at 300.
TEST(RingPainter, SweepDeepensTowardTheEndOfATurn)
{
    const RingPainter ring(1, 6, kArc, kTrack);
    EXPECT_EQ(ring.sweepColorAt(0).alpha(), 128);
    EXPECT_EQ(ring.sweepColorAt(360).alpha(), 255);
    EXPECT_LT(ring.sweepColorAt(90).alpha(), ring.sweepColorAt(270).alpha());
    // Painted: the arc is paler (closer to white) early in the turn than late.
    const QImage full = paintRing(1);
    EXPECT_GT(qRed(onRing(full, 30)), qRed(onRing(full, 300)));
}

// Only a change of value or of either colour asks for a repaint. A stroke of 9 against 6 does not.
TEST(RingPainter, RepaintsForValueAndColoursNotStroke)
{
    const RingPainter base(0.5, 6, kArc, kTrack);
    struct Case {
        RingPainter other;
        bool repaint;
    } cases[] = {{RingPainter(0.5, 6, kArc, kTrack), false}, {RingPainter(0.5, 9, kArc, kTrack), false},
                 {RingPainter(0.6, 6, kArc, kTrack), true}, {RingPainter(0.5, 6, Qt::red, kTrack), true},
                 {RingPainter(0.5, 6, kArc, Qt::black), true}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.other.shouldRepaint(base), c.repaint);
    }
    EXPECT_DOUBLE_EQ(RingPainter::radiusFor(72), 33);
    // A 72 by 80 box gives radius 33 from the width. The 66 square is centred vertically, (80 -
    // 66) / 2 = 7 down.
    EXPECT_EQ(RingPainter::arcBounds(QSizeF(72, 80)), QRectF(3, 7, 66, 66)) << "radius from the width alone";
}

// The first show animates up from 0. Each later change starts from the value it stands at. The
// text jumps to the target at once, and 3 clamps to 1.
TEST(ProgressRing, SweepsFromZeroThenContinuesFromWhereItStands)
{
    ProgressRing ring(0.5, 72, AppColors::mint, QStringLiteral("Hoy"), true);
    EXPECT_EQ(ring.sizeHint(), QSize(72, 72));
    ring.show();
    EXPECT_DOUBLE_EQ(ring.animationStart(), 0) << "first shown: from 0";
    ASSERT_TRUE(waitUntil([&] { return !ring.isAnimating(); }));
    EXPECT_DOUBLE_EQ(ring.paintedValue(), 0.5);
    ring.setProgress(0.75);
    EXPECT_EQ(ring.percentageText(), QStringLiteral("75%")) << "the text shows the target at once";
    EXPECT_DOUBLE_EQ(ring.animationStart(), 0.5) << "continues from 0.5, not from 0";
    ASSERT_TRUE(waitUntil([&] { return !ring.isAnimating(); }));
    EXPECT_DOUBLE_EQ(ring.paintedValue(), 0.75);
    ring.setProgress(3);
    EXPECT_DOUBLE_EQ(ring.progress(), 1);
}

// With skipFirstFill the ring appears at 0.4 with no animation. The next change still animates,
// starting from 0.4.
TEST(ProgressRing, WithoutTheFirstFillStandsAtItsProgressWhenFirstShownAndStillMovesLater)
{
    ProgressRing ring(0.4, 72, AppColors::mint, QStringLiteral("Hoy"), false);
    ring.skipFirstFill();
    ring.show();
    EXPECT_FALSE(ring.isAnimating());
    EXPECT_DOUBLE_EQ(ring.paintedValue(), 0.4);
    ring.setProgress(0.6);
    EXPECT_DOUBLE_EQ(ring.animationStart(), 0.4);
    ASSERT_TRUE(waitUntil([&] { return !ring.isAnimating(); }));
    EXPECT_DOUBLE_EQ(ring.paintedValue(), 0.6);
}

// The cell never flips itself, so two taps both report the opposite of the starting value. The tap
// near the bottom lands on the letter and still counts.
TEST(HabitCheckCell, ATapReportsTheOppositeAndTheCellStaysAsItWas)
{
    for (bool checked : {true, false}) {
        std::vector<bool> reports;
        HabitCheckCell cell(checked, [&](bool v) { reports.push_back(v); }, AppColors::mint, 36, QStringLiteral("L"));
        cell.show();
        QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(18, 18));
        QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(18, cell.height() - 2));  // on the letter
        EXPECT_EQ(reports, (std::vector<bool>{!checked, !checked}));
        EXPECT_EQ(cell.value(), checked) << "changes only when its user sets it";
    }
}

// Unchecked shows the light glass overlay with no check mark. After setValue(true) settles, the
// fill is blush at 0.75, the border blush, and the check at full scale. The width hint follows the
// size argument of 36.
TEST(HabitCheckCell, LooksFollowTheFlagItsUserSets)
{
    HabitCheckCell cell(false, [](bool) {}, AppColors::blush, 36, QStringLiteral("M"));
    cell.show();
    EXPECT_EQ(cell.shownFill(), AppColors::glassOverlay(Brightness::light));
    EXPECT_DOUBLE_EQ(cell.checkScale(), 0);
    cell.setValue(true);
    ASSERT_TRUE(waitUntil([&] { return !cell.isAnimating(); }));
    EXPECT_EQ(cell.shownFill(), AppColors::withAlpha(AppColors::blush, 0.75));
    EXPECT_EQ(cell.shownBorder(), AppColors::blush);
    EXPECT_DOUBLE_EQ(cell.checkScale(), 1);
    EXPECT_EQ(cell.sizeHint().width(), 36);
}

// The accessible checked state follows setValue without waiting for the animation.
TEST(HabitCheckCell, IsACheckableButtonNamedByItsLetter)
{
    HabitCheckCell cell(true, [](bool) {}, AppColors::mint, 36, QStringLiteral("X"));
    cell.show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&cell);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("X"));
    EXPECT_TRUE(a->state().checkable);
    EXPECT_TRUE(a->state().checked);
    cell.setValue(false);
    EXPECT_FALSE(a->state().checked);
}

// Values are given for three days only, so Thursday through Sunday are unticked. Cells run left to
// right from x 12 to 420 - 12 - 1, since geometry().right() is inclusive. A tap reports the day
// with the opposite of its value: (5, true), then (0, false).
TEST(HabitWeekRow, AShortListLeavesTheLastDaysUntickedAndTapsReportTheDay)
{
    std::vector<std::pair<int, bool>> toggles;
    HabitWeekRow row(QStringLiteral("Leer"), {true, false, true}, [&](int d, bool v) { toggles.emplace_back(d, v); },
                     AppColors::lavender);
    row.resize(420, row.sizeHint().height());
    row.show();
    const bool expected[] = {true, false, true, false, false, false, false};
    const char* letters[] = {"L", "M", "X", "J", "V", "S", "D"};
    int lastX = -1;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(row.cell(i));
        EXPECT_EQ(row.cell(i)->value(), expected[i]) << i;
        EXPECT_EQ(row.cell(i)->text(), QString::fromLatin1(letters[i]));
        EXPECT_GT(row.cell(i)->x(), lastX);
        lastX = row.cell(i)->x();
    }
    EXPECT_EQ(row.cell(0)->x(), 12) << "no space before Monday";
    EXPECT_EQ(row.cell(6)->geometry().right(), 420 - 12 - 1) << "none after Sunday";
    QTest::mouseClick(row.cell(5), Qt::LeftButton, {}, QPoint(18, 18));
    QTest::mouseClick(row.cell(0), Qt::LeftButton, {}, QPoint(18, 18));
    EXPECT_EQ(toggles, (std::vector<std::pair<int, bool>>{{5, true}, {0, false}}));
    // setValues replaces every day's value at once.
    row.setValues({false, false, false, false, false, true, false});
    EXPECT_TRUE(row.cell(5)->value());
    EXPECT_FALSE(row.cell(0)->value());
}
