/*
 * Tests SpacedRepetition::review, which takes an interval, a rating, a repetition count and an
 * ease factor and returns the next interval, repetitions, ease and due time. The due time is
 * counted from Clock::now(), which each test fixes and TearDown resets, so it can be compared
 * exactly. The tests check that the ease stops at its floor, that due times are whole 24-hour
 * periods, and that large intervals and counts are capped without overflow.
 */
#include "core/utils/spaced_repetition.h"

#include "platform/system/clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace plenora::test {
namespace {

using platform::Clock;

class SpacedRepetitionTest : public ::testing::Test {
protected:
    // Keeps a fixed clock from leaking into later tests.
    void TearDown() override { Clock::reset(); }
};

TEST_F(SpacedRepetitionTest, NineHardRatingsBringTheEaseToItsFloorWhereItStays)
{
    Clock::setFixed(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
    // Each round feeds the previous result back in, rating 1 every time, starting from ease 2.5.
    SrsResult r{2.5, 0, 0, {}};
    for (int i = 1; i <= 11; ++i) {
        r = SpacedRepetition::review(r.intervalDays, 1, r.repetitions, r.easeFactor);
        // The ease is still above 1.3 after eight hard ratings, reaches exactly 1.3 on the ninth
        // and stays there.
        if (i < 9) {
            EXPECT_GT(r.easeFactor, 1.3 + 1e-9) << "after " << i;
        } else {
            EXPECT_DOUBLE_EQ(r.easeFactor, 1.3) << "after " << i;
        }
        // Under repeated hard ratings the interval stays between 1 and 365 days.
        EXPECT_GE(r.intervalDays, 1);
        EXPECT_LE(r.intervalDays, 365);
    }
}

TEST_F(SpacedRepetitionTest, DueTimeIsIntervalTimes24HoursAlsoAcrossAClockChange)
{
    // Madrid leaves summer time on 26 October 2025: six 24-hour steps end an hour earlier on
    // the wall clock.
    struct Case {
        QDateTime ratedAt;
        QTime dueWallTime;
    };
    const Case cases[] = {
        {QDateTime(QDate(2025, 6, 10), QTime(21, 40)), QTime(21, 40)},
        {QDateTime(QDate(2025, 10, 22), QTime(21, 40)), QTime(20, 40)},
    };
    for (const Case& c : cases) {
        Clock::setFixed(c.ratedAt);
        // Interval 1, rating 2 and one repetition give 6 days in both cases.
        const SrsResult r = SpacedRepetition::review(1, 2, 1, 2.5);
        ASSERT_EQ(r.intervalDays, 6);
        // Six periods of 86,400 seconds is 518,400 seconds, whatever the wall clock does.
        EXPECT_EQ(r.nextReview.toSecsSinceEpoch() - c.ratedAt.toSecsSinceEpoch(), 6 * 86400);
        EXPECT_EQ(r.nextReview.toLocalTime().time(), c.dueWallTime) << c.ratedAt.toString(Qt::ISODate).toStdString();
        // The one-hour shift moves the due time from 21:40 to 20:40 but keeps it on the same date.
        EXPECT_EQ(r.nextReview.date(), c.ratedAt.date().addDays(6));
    }
}

TEST_F(SpacedRepetitionTest, IntervalsStopAtAHundredYearsAndNothingOverflows)
{
    Clock::setFixed(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
    constexpr int kMax = SpacedRepetition::kMaxIntervalDays;
    constexpr int kIntMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int interval, rating, reps;
        int wantInterval, wantReps;
    };
    // Easy from 10,000 days gives 33,800, a factor of 3.38, still under kMax; from 20,000 the
    // product passes kMax and is capped. Good from 6 gives 15, and a repetition count at the
    // largest int is kept rather than wrapped.
    const Case cases[] = {
        {"easy, just under the bound", 10'000, 3, 5, 33'800, 6},
        {"easy, past the bound", 20'000, 3, 5, kMax, 6},
        {"good, past the bound", 20'000, 2, 5, kMax, 6},
        {"easy at the bound stays there", kMax, 3, 40, kMax, 41},
        {"hard from the bound, held at 365", kMax, 1, 5, 365, 6},
        {"an interval past any int product", kIntMax, 3, 5, kMax, 6},
        {"repetitions at the largest int", 6, 2, kIntMax, 15, kIntMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SrsResult r = SpacedRepetition::review(c.interval, c.rating, c.reps, 2.5);
        EXPECT_EQ(r.intervalDays, c.wantInterval);
        EXPECT_EQ(r.repetitions, c.wantReps);
        // The expected time is built in 64-bit seconds, so even kMax days of 86,400 seconds cannot
        // overflow.
        EXPECT_EQ(r.nextReview, Clock::now().addSecs(qint64(c.wantInterval) * 86400));
    }
}

}  // namespace
}  // namespace plenora::test
