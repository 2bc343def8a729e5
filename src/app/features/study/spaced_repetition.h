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

    // rating: 0 "Otra vez", 1 "Difícil", 2 "Bien", 3 "Fácil"; any other value counts as a plain
    // recall (quality 3) without the "Difícil" factor.
    static SrsResult review(int intervalDays, int rating, int repetitions, double easeFactor);
};

}  // namespace plenora
