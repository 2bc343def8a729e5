#include "core/utils/spaced_repetition.h"

#include "platform/system/clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plenora {

namespace {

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

// Rounds to the nearest whole number of days, halves away from zero, held to the longest
// interval (a value past it, also an infinite one, or none, gives the longest).
int nearestDays(double x)
{
    const double days = std::round(x);
    if (!(days < SpacedRepetition::kMaxIntervalDays)) {
        return SpacedRepetition::kMaxIntervalDays;
    }
    return days > 0 ? static_cast<int>(days) : 0;
}

constexpr double kEaseFloor = 1.3;
constexpr qint64 kDaySeconds = 24 * 60 * 60;

}  // namespace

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
    const int reps = repetitions < std::numeric_limits<int>::max() ? repetitions + 1 : repetitions;
    const int previous = std::clamp(intervalDays, 0, kMaxIntervalDays);
    int interval = reps == 1 ? 1 : reps == 2 ? 6 : nearestDays(previous * ease);
    if (rating == 3) {
        interval = nearestDays(interval * 1.3);
    } else if (rating == 1) {
        interval = std::clamp(nearestDays(interval * 0.8), 1, 365);
    }
    // Fixed 24-hour steps: across a daylight-saving change the local hour moves.
    return SrsResult{ease, interval, reps, now.addSecs(qint64(interval) * kDaySeconds)};
}

}  // namespace plenora
