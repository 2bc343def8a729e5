/*
 * Holds the logic of three memory games, apart from any widget. Each state draws from its Rng,
 * schedules delays on the TimerSource it owns, and reports through changed() and message(). Color
 * sequence plays a growing sequence step by step and then checks taps. Order memory shows icons
 * for a while and then checks picks. Pairs deals shuffled pairs and turns mismatches back after a
 * delay. Pending timer ids are kept so that a restart can stop the old schedule.
 */
#include "features/habits/games/memory/memory_games.h"

#include <algorithm>

namespace plenora {

ColorSequenceGameState::ColorSequenceGameState(std::unique_ptr<TimerSource> timers, platform::Rng random,
                                               GameCallbacks callbacks)
    : GameStateBase(std::move(callbacks)), timers_(std::move(timers)), random_(std::move(random))
{
}

void ColorSequenceGameState::nextRound()
{
    // Grows the sequence by one tile and clears the player's input before the replay.
    sequence_.push_back(random_.nextInt(4));
    input_.clear();
    playSequence();
}

void ColorSequenceGameState::playSequence()
{
    // Stops a replay still running so two chains never light tiles at once.
    if (pending_) {
        timers_->stop(*pending_);
        pending_.reset();
    }
    playing_ = true;
    lit_.reset();
    changed();
    step(0);
}

// Each step lights a tile for kLit, goes dark for kDark, then calls the next index. With three
// tiles, steps 0, 1 and 2 light tiles and step 3 ends playback, after which taps are accepted.
void ColorSequenceGameState::step(size_t index)
{
    if (index >= sequence_.size()) {
        pending_.reset();
        playing_ = false;
        changed();
        return;
    }
    lit_ = sequence_[index];
    changed();
    pending_ = timers_->after(kLit, [this, index] {
        lit_.reset();
        changed();
        // pending_ now holds the dark timer, so a stop cancels whichever timer is active.
        pending_ = timers_->after(kDark, [this, index] { step(index + 1); });
    });
}

void ColorSequenceGameState::onTap(int tile)
{
    if (playing_) {
        return;
    }
    input_.push_back(tile);
    changed();
    const size_t at = input_.size() - 1;
    // A wrong tile reports the level reached, then restarts at level 1 with a one-tile sequence.
    if (at >= sequence_.size() || sequence_[at] != tile) {
        message(QStringLiteral("Nivel alcanzado: ") + QString::number(level_));
        level_ = 1;
        sequence_ = {random_.nextInt(4)};
        input_.clear();
        changed();
        playSequence();
        return;
    }
    // A full match raises the level and adds a tile. For example, a three-tile sequence becomes
    // four tiles at the next level.
    if (input_.size() == sequence_.size()) {
        ++level_;
        changed();
        nextRound();
    }
}

OrderMemoryGameState::OrderMemoryGameState(std::unique_ptr<TimerSource> timers, platform::Rng random,
                                           GameCallbacks callbacks)
    : GameStateBase(std::move(callbacks)), timers_(std::move(timers)), random_(std::move(random))
{
}

void OrderMemoryGameState::startRound()
{
    // Stops a show timer that is still running, so it can't switch the new round to playing early.
    if (pending_) {
        timers_->stop(*pending_);
    }
    sequence_.clear();
    for (int i = 0; i < itemCount_; ++i) {
        sequence_.push_back(random_.nextInt(kIcons));
    }
    input_.clear();
    phase_ = Phase::showing;
    changed();
    pending_ = timers_->after(kShown, [this] {
        pending_.reset();
        phase_ = Phase::playing;
        changed();
    });
}

void OrderMemoryGameState::onPick(int icon)
{
    if (phase_ != Phase::playing) {
        return;
    }
    input_.push_back(icon);
    changed();
    const size_t at = input_.size() - 1;
    // at is always inside the sequence, because a full match starts a new round that clears
    // input_.
    if (sequence_[at] != icon) {
        message(QStringLiteral("Puntuación: ") + QString::number(score_) + QStringLiteral(" · Nivel ") +
                QString::number(itemCount_));
        score_ = 0;
        itemCount_ = 4;
        // Stays lost, ignoring picks, until startRound is called again.
        phase_ = Phase::lost;
        changed();
        return;
    }
    if (input_.size() == sequence_.size()) {
        ++score_;
        // The item count grows by one per round, capped at 6: 4, 5, 6, 6.
        itemCount_ = std::clamp(itemCount_ + 1, 4, 6);
        message(QStringLiteral("¡Correcto! Siguiente ronda"));
        startRound();
    }
}

PairsGameState::PairsGameState(std::unique_ptr<TimerSource> timers, platform::Rng random, GameCallbacks callbacks)
    : GameStateBase(std::move(callbacks)), timers_(std::move(timers)), random_(std::move(random))
{
    reset();
}

void PairsGameState::reset()
{
    for (TimerSource::Id id : pending_) {
        timers_->stop(id);
    }
    pending_.clear();
    cards_.clear();
    for (int round = 0; round < 2; ++round) {
        // Two cards of each of kCards / 2 icons, shuffled below with the Rng's engine.
        for (int icon = 0; icon < kCards / 2; ++icon) {
            cards_.push_back({icon, false, false});
        }
    }
    std::shuffle(cards_.begin(), cards_.end(), random_.engine());
    first_.reset();
    pairs_ = 0;
    moves_ = 0;
    changed();
}

void PairsGameState::onTap(int k)
{
    // Ignores indices out of range and cards that are matched or already face up, including a
    // second tap on the first card.
    if (k < 0 || k >= int(cards_.size()) || cards_[size_t(k)].matched || cards_[size_t(k)].revealed) {
        return;
    }
    cards_[size_t(k)].revealed = true;
    changed();
    if (!first_) {
        first_ = k;
        return;
    }
    // One move counts every second flip.
    ++moves_;
    const int a = *first_;
    if (cards_[size_t(a)].icon == cards_[size_t(k)].icon) {
        cards_[size_t(a)].matched = true;
        cards_[size_t(k)].matched = true;
        ++pairs_;
        first_.reset();
        changed();
        if (pairs_ == kCards / 2) {
            message(QStringLiteral("¡Completado en ") + QString::number(moves_) + QStringLiteral(" movimientos!"));
        }
        return;
    }
    changed();
    // The id is shared so the callback can remove its own entry from pending_, since the id is
    // known only after after() returns.
    auto id = std::make_shared<TimerSource::Id>(0);
    *id = timers_->after(kTurnBack, [this, a, k, id] {
        std::erase(pending_, *id);
        for (int c : {a, k}) {
            // A card matched meanwhile stays face up.
            if (!cards_[size_t(c)].matched) {
                cards_[size_t(c)].revealed = false;
            }
        }
        // Drops the first pick if it is one of the two cards being turned back.
        if (first_ == a || first_ == k) {
            first_.reset();
        }
        changed();
    });
    pending_.push_back(*id);
}

}  // namespace plenora
