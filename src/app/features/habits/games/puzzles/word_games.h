#pragma once

#include "features/habits/games/game_state.h"
#include "features/habits/games/game_timers.h"
#include "platform/system/rng.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace plenora {

// The phrases of "Palabra del día"; one a day, in order, counted from 1 January 2024 00:00 local.
class WordOfDayBank {
public:
    static const QStringList& phrases();
    static QString daily();
    // The phrase after `phrase` in the bank (the first after the last).
    static QString next(const QString& phrase);
};

// The words of the anagrams game, and one of them with its letters shuffled.
class AnagramBank {
public:
    static const QStringList& words();
    // (shuffled letters, word), drawn from `random` or a fresh unseeded source.
    static std::pair<QString, QString> random(platform::Rng* random = nullptr);
};

// Show the phrase for 8 seconds (or until "Estoy listo"), then recall it.
class WordOfDayGameState : public GameStateBase {
public:
    enum class Phase { show, recall };
    static constexpr int kSeconds = 8;

    WordOfDayGameState(std::unique_ptr<TimerSource> timers, QString phrase, GameCallbacks callbacks);

    const QString& phrase() const { return phrase_; }
    Phase phase() const { return phase_; }
    int secondsLeft() const { return secondsLeft_; }
    bool isCounting() const { return timer_.has_value(); }

    void startTimer();
    void ready();
    // Whether the typed text is the phrase: trimmed and lower-cased, equal as it stands or with
    // every space removed; accents and punctuation must match. A right answer moves to the next
    // phrase and shows it again; a wrong one stays in recall.
    bool check(const QString& typed);
    static bool matches(const QString& typed, const QString& phrase);

private:
    void stopTimer();

    std::unique_ptr<TimerSource> timers_;
    QString phrase_;
    Phase phase_ = Phase::show;
    int secondsLeft_ = kSeconds;
    std::optional<TimerSource::Id> timer_;
};

// One shuffled word after another; right answers raise the score.
class AnagramGameState : public GameStateBase {
public:
    AnagramGameState(platform::Rng random, GameCallbacks callbacks);

    const QString& answer() const { return answer_; }
    const QString& scrambled() const { return scrambled_; }
    int score() const { return score_; }

    void next();
    bool check(const QString& typed);

private:
    platform::Rng random_;
    QString answer_;
    QString scrambled_;
    int score_ = 0;
};

}  // namespace plenora
