/*
 * Declares the "Palabra del día" page: a show panel and a recall panel stacked together, both
 * driven by the WordOfDayGameState the GamePage base holds. The accessors hand out the page's
 * widgets so that callers outside the class can reach the labels, buttons and text field.
 */
#pragma once

#include "features/habits/games/game_page.h"
#include "features/habits/games/puzzles/word_games.h"
#include "platform/state/provider.h"

#include <QWidget>

class QAbstractButton;
class QPlainTextEdit;
class QStackedWidget;

namespace plenora {

class ThemedLabel;

// "Palabra del día": today's phrase shown for 8 seconds, then typed from memory.
class WordOfDayGame : public games::GamePage<WordOfDayGameState> {
    Q_OBJECT

public:
    // Builds the page on a QtTimerSource of its own.
    explicit WordOfDayGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    // Takes the timer source from the caller, so a test can drive the countdown without real time
    // passing.
    WordOfDayGame(std::unique_ptr<TimerSource> timers, QWidget* parent = nullptr);
    ~WordOfDayGame() override;

    ThemedLabel* phraseLabel() const { return phrase_; }
    ThemedLabel* countdownLabel() const { return countdown_; }
    QAbstractButton* readyButton() const { return ready_; }
    QPlainTextEdit* field() const { return field_; }
    QAbstractButton* checkButton() const { return check_; }
    bool isRecallShown() const;

private:
    void refresh() override;
    void check();

    // Page 0 holds the phrase and its countdown, and page 1 holds the recall field.
    QStackedWidget* phases_ = nullptr;
    ThemedLabel* phrase_ = nullptr;
    ThemedLabel* countdown_ = nullptr;
    QAbstractButton* ready_ = nullptr;
    QPlainTextEdit* field_ = nullptr;
    QAbstractButton* check_ = nullptr;
};

}  // namespace plenora
