/*
 * Declares the goals quiz page, a widget that reads goals and habits through two live queries,
 * keeps the rows it read in goals_ and the quiz in state_, and swaps its body between views. It
 * reports whether it is loading or showing the read failure, and it exposes the question label and
 * option buttons so callers can check and answer the quiz.
 */
#pragma once

#include "data/app_database.h"
#include "features/habits/games/challenges/challenge_rules.h"
#include "platform/state/provider.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class QStackedWidget;
class QVBoxLayout;

namespace plenora {

class SubPageScaffold;
class ThemedLabel;

namespace games {
class PadButton;
}
namespace platform::sql {
template <typename Row>
class LiveQuery;
}

// "Quiz de metas": which of these titles is one of your goals (or habits)? The questions are
// made once, from the first lists of goals and habits.
class GoalsQuizGame : public QWidget {
    Q_OBJECT

public:
    explicit GoalsQuizGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    // Like the first constructor, but the random source is given by the caller.
    GoalsQuizGame(platform::ProviderContainer& container, platform::Rng random, QWidget* parent = nullptr);
    ~GoalsQuizGame() override;

    const GoalsQuizGameState& state() const { return state_; }
    SubPageScaffold* scaffold() const { return scaffold_; }
    bool isLoading() const;
    bool isFailureShown() const;
    ThemedLabel* questionLabel() const { return question_; }
    const QList<games::PadButton*>& optionButtons() const { return options_; }

    void answer(const QString& option);

    // The message shown when the goals or habits cannot be read.
    static constexpr const char* kReadFailed = "No se pudieron leer tus metas y hábitos.";

private:
    void loadQuestions();
    void readHabits();
    void showFailure();
    void refresh();

    platform::ProviderContainer& container_;
    platform::Rng random_;
    GoalsQuizGameState state_;
    std::shared_ptr<platform::sql::LiveQuery<Goal>> goalsQuery_;
    std::shared_ptr<platform::sql::LiveQuery<Habit>> habitsQuery_;
    // Rows the questions are built from.
    std::vector<QuizRow> goals_;
    bool goalsRead_ = false;
    bool habitsRead_ = false;
    SubPageScaffold* scaffold_;
    QStackedWidget* body_;
    ThemedLabel* question_;
    QWidget* optionsBox_;
    QVBoxLayout* optionsLayout_;
    // Option buttons of the current question, in the order optionButtons() returns them.
    QList<games::PadButton*> options_;
};

}  // namespace plenora
