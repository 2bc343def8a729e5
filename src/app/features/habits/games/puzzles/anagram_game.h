#pragma once

#include "features/habits/games/puzzles/word_games.h"
#include "platform/state/provider.h"

#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace plenora {

class SubPageScaffold;
class ThemedLabel;

// "Anagramas": put the shuffled letters of a word back in order.
class AnagramGame : public QWidget {
    Q_OBJECT

public:
    explicit AnagramGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    AnagramGame(platform::Rng random, QWidget* parent = nullptr);
    ~AnagramGame() override;

    AnagramGameState& state() { return *state_; }
    SubPageScaffold* scaffold() const { return scaffold_; }
    ThemedLabel* letters() const { return letters_; }
    QLineEdit* field() const { return field_; }
    QAbstractButton* checkButton() const { return check_; }
    QAbstractButton* skipButton() const { return skip_; }

private:
    void refresh();
    void check();

    std::unique_ptr<AnagramGameState> state_;
    SubPageScaffold* scaffold_ = nullptr;
    ThemedLabel* letters_ = nullptr;
    QLineEdit* field_ = nullptr;
    QAbstractButton* check_ = nullptr;
    QAbstractButton* skip_ = nullptr;
};

}  // namespace plenora
