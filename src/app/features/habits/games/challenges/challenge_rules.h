#pragma once

#include "platform/system/rng.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace plenora {

// The habit streak's count of this visit: habits marked here (a write done), and those whose
// write is still running (ignored until it ends, so two quick taps write once).
class HabitStreakGameState {
public:
    static constexpr int kGoal = 3;

    bool isDone(const QString& id) const { return done_.contains(id); }
    bool isBusy(const QString& id) const { return busy_.contains(id); }
    // Starts a mark: false when the habit is done or already being written.
    bool begin(const QString& id);
    // The write ended: a success counts the habit; true when the message is due (3 or more).
    bool finish(const QString& id, bool written);
    int doneCount() const { return int(done_.size()); }
    // 0 without habits, else done / 3 within 0..1.
    double progress(int habitCount) const;
    QString counterText() const;

private:
    QSet<QString> done_;
    QSet<QString> busy_;
};

// One quiz question: the text, the options in display order and the right option.
struct QuizQuestion {
    QString question;
    QStringList options;
    QString answer;
};

// A row of the quiz: an id and a title.
using QuizRow = std::pair<QString, QString>;

// The questions made from the first five goals, then the first five habits (each title among up
// to three others, filled up from the fallbacks when fewer than two), or the two fixed ones when
// there are none; options and questions shuffled with `random`.
std::vector<QuizQuestion> buildQuizQuestions(const std::vector<QuizRow>& goals, const std::vector<QuizRow>& habits,
                                             platform::Rng& random);

// The quiz's progress: score and position; the score is never reset.
class GoalsQuizGameState {
public:
    void setQuestions(std::vector<QuizQuestion> questions);
    const std::vector<QuizQuestion>& questions() const { return questions_; }
    bool loaded() const { return loaded_; }
    int score() const { return score_; }
    int index() const { return index_; }
    // Records an answer and moves on; at the end of a pass with a score of at least 1, the
    // message to show.
    std::optional<QString> answer(const QString& option);

private:
    std::vector<QuizQuestion> questions_;
    bool loaded_ = false;
    int score_ = 0;
    int index_ = 0;
};

}  // namespace plenora
