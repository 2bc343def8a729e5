/*
 * Declares the anagram page, a GamePage over AnagramGameState, with accessors to its letters
 * label, answer field and check and skip buttons; refresh() and check() stay private.
 */
#pragma once

#include "features/habits/games/game_page.h"
#include "features/habits/games/puzzles/word_games.h"
#include "platform/state/provider.h"

#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace plenora {

class ThemedLabel;

// "Anagramas": put the shuffled letters of a word back in order.
class AnagramGame : public games::GamePage<AnagramGameState> {
    Q_OBJECT

public:
    explicit AnagramGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    // Takes only a random source; unlike the memory pages, no timer source is passed in.
    AnagramGame(platform::Rng random, QWidget* parent = nullptr);
    ~AnagramGame() override;

    ThemedLabel* letters() const { return letters_; }
    QLineEdit* field() const { return field_; }
    QAbstractButton* checkButton() const { return check_; }
    QAbstractButton* skipButton() const { return skip_; }

private:
    void refresh() override;
    void check();

    ThemedLabel* letters_ = nullptr;
    QLineEdit* field_ = nullptr;
    QAbstractButton* check_ = nullptr;
    QAbstractButton* skip_ = nullptr;
};

}  // namespace plenora
