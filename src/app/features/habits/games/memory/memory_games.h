#pragma once

#include "features/habits/games/game_state.h"
#include "features/habits/games/game_timers.h"
#include "platform/system/rng.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace plenora {

// Simon-like colour sequence: the sequence grows by one tile per level; each tile lights for
// 500 ms, then 200 ms dark. A wrong tap restarts at level 1.
class ColorSequenceGameState : public GameStateBase {
public:
    static constexpr std::chrono::milliseconds kLit{500};
    static constexpr std::chrono::milliseconds kDark{200};

    ColorSequenceGameState(std::unique_ptr<TimerSource> timers, platform::Rng random, GameCallbacks callbacks);

    // The first round (the page calls it once it is built).
    void start() { nextRound(); }
    void nextRound();
    void playSequence();
    void onTap(int tile);

    const std::vector<int>& sequence() const { return sequence_; }
    const std::vector<int>& input() const { return input_; }
    int level() const { return level_; }
    bool playing() const { return playing_; }
    std::optional<int> lit() const { return lit_; }

private:
    void step(size_t index);

    std::unique_ptr<TimerSource> timers_;
    platform::Rng random_;
    std::vector<int> sequence_;
    std::vector<int> input_;
    int level_ = 1;
    bool playing_ = false;
    std::optional<int> lit_;
    std::optional<TimerSource::Id> pending_;
};

// Remember the order: 4 to 6 icons shown for 3 s, then picked in the same order.
class OrderMemoryGameState : public GameStateBase {
public:
    enum class Phase { showing, playing, lost };
    static constexpr std::chrono::milliseconds kShown{3000};
    static constexpr int kIcons = 6;

    OrderMemoryGameState(std::unique_ptr<TimerSource> timers, platform::Rng random, GameCallbacks callbacks);

    void startRound();
    void onPick(int icon);

    const std::vector<int>& sequence() const { return sequence_; }
    const std::vector<int>& input() const { return input_; }
    Phase phase() const { return phase_; }
    int itemCount() const { return itemCount_; }
    int score() const { return score_; }

private:
    std::unique_ptr<TimerSource> timers_;
    platform::Rng random_;
    std::vector<int> sequence_;
    std::vector<int> input_;
    Phase phase_ = Phase::showing;
    int itemCount_ = 4;
    int score_ = 0;
    std::optional<TimerSource::Id> pending_;
};

// One card of the pairs game.
struct CardData {
    int icon = 0;
    bool revealed = false;
    bool matched = false;
};

// Pairs: twelve cards, six icon pairs. A mismatched pair turns back after 600 ms; taps are not
// blocked meanwhile. A turn-back hides only its own two cards and lets go of the first card
// only when it is one of them, so a card turned in the meantime stays the first card of its
// attempt and every pair can still be matched.
class PairsGameState : public GameStateBase {
public:
    static constexpr std::chrono::milliseconds kTurnBack{600};
    static constexpr int kCards = 12;

    PairsGameState(std::unique_ptr<TimerSource> timers, platform::Rng random, GameCallbacks callbacks);

    void reset();
    void onTap(int card);

    const std::vector<CardData>& cards() const { return cards_; }
    std::optional<int> firstCard() const { return first_; }
    int pairs() const { return pairs_; }
    int moves() const { return moves_; }

private:
    std::unique_ptr<TimerSource> timers_;
    platform::Rng random_;
    std::vector<CardData> cards_;
    std::optional<int> first_;
    int pairs_ = 0;
    int moves_ = 0;
    std::vector<TimerSource::Id> pending_;
};

}  // namespace plenora
