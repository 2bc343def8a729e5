#pragma once

#include <QDateTime>

namespace plenora {

// The outcome of one review: the card's next schedule.
struct SrsResult {
    double easeFactor = 2.5;
    int intervalDays = 0;
    int repetitions = 0;
    QDateTime nextReview;

    bool operator==(const SrsResult&) const = default;
};

// The scheduling step of flashcard review, an SM-2 variant with an extra factor for the easiest
// and the second-hardest rating. Pure apart from reading the clock once.
class SpacedRepetition {
public:
    SpacedRepetition() = delete;

    // The longest interval a card gets: 100 years. A run of "Fácil" ratings grows the interval by
    // more than 2.6 times each, so without a bound it soon passes any date a row can hold (and
    // an int); it stops here.
    static constexpr int kMaxIntervalDays = 36'500;

    // rating: 0 "Otra vez", 1 "Difícil", 2 "Bien", 3 "Fácil"; any other value counts as a plain
    // recall (quality 3) without the "Difícil" factor. The interval passed in and the one given
    // back are held to 0..kMaxIntervalDays; the repetition count stops at the largest int.
    static SrsResult review(int intervalDays, int rating, int repetitions, double easeFactor);
};

}  // namespace plenora
