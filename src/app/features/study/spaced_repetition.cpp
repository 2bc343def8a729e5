/*
 * Turns a review rating into the card's next schedule: a new ease, an interval in days, a
 * repetition count and the moment the card is due again.
 */
#include "features/study/spaced_repetition.h"

#include "platform/system/clock.h"

#include <algorithm>
#include <cmath>

namespace plenora {

namespace {

// Rating 0 maps below quality 3, which counts as a failed recall.
int qualityOf(int rating)
{
    switch (rating) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 5;
    default:
        return 3;
    }
}

// Rounds to the nearest whole number, halves away from zero.
int nearest(double x) { return static_cast<int>(std::round(x)); }

constexpr double kEaseFloor = 1.3;
constexpr qint64 kDaySeconds = 24 * 60 * 60;

}  // namespace

// A fail returns ease unchanged, resets the interval and repetitions to 0, and makes the card due
// now. For example, ease 2.5, rating 2, repetitions 2 and interval 10 give q 4 and d 1; the ease
// change is 0.1 - 0.1 = 0, so ease stays 2.5 and the interval is round(25) = 25 days. Rating 1
// gives d 2, which lowers the ease by 0.14.
SrsResult SpacedRepetition::review(int intervalDays, int rating, int repetitions, double easeFactor)
{
    const QDateTime now = platform::Clock::now();
    const int q = qualityOf(rating);
    if (q < 3) {
        return SrsResult{easeFactor, 0, 0, now};
    }
    const double d = 5 - q;
    double ease = easeFactor + (0.1 - d * (0.02 * d + 0.08));
    if (ease < kEaseFloor) {
        ease = kEaseFloor;
    }
    const int reps = repetitions + 1;
    int interval = reps == 1 ? 1 : reps == 2 ? 6 : nearest(intervalDays * ease);
    if (rating == 3) {
        interval = nearest(interval * 1.3);
    } else if (rating == 1) {
        interval = std::clamp(nearest(interval * 0.8), 1, 365);
    }
    // Fixed 24-hour steps: across a daylight-saving change the local hour moves.
    return SrsResult{ease, interval, reps, now.addSecs(interval * kDaySeconds)};
}

}  // namespace plenora
