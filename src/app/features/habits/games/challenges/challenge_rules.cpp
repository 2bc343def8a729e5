/*
 * Holds the challenge rules without widgets. The streak keeps a set of done habits and a set of
 * habits whose write is in flight, and derives its progress and counter from them. Quiz questions
 * are built from goal and habit rows. The quiz state keeps a running score and position. Pages
 * call begin before a write, finish after it, and setQuestions before answering.
 */
#include "features/habits/games/challenges/challenge_rules.h"

#include <algorithm>
#include <cmath>

namespace plenora {

bool HabitStreakGameState::begin(const QString& id)
{
    if (done_.contains(id) || busy_.contains(id)) {
        return false;
    }
    busy_.insert(id);
    return true;
}

bool HabitStreakGameState::finish(const QString& id, bool written)
{
    // Busy is cleared whatever the outcome, so a failed write can be retried with another tap.
    busy_.remove(id);
    if (!written) {
        return false;
    }
    done_.insert(id);
    // For example, with three habits done the size is 3 > 2, so the message is due, and again at
    // 4, 5 and so on.
    return done_.size() > 2;
}

double HabitStreakGameState::progress(int habitCount) const
{
    if (habitCount == 0) {
        return 0;
    }
    // For example, 2 done gives 0.67, and 5 done gives 1.67, clamped to 1.
    return std::clamp(double(done_.size()) / kGoal, 0.0, 1.0);
}

QString HabitStreakGameState::counterText() const
{
    // The done count is not capped here, so five marks read "5/3" while the ring stays full.
    return QString::number(done_.size()) + QStringLiteral("/") + QString::number(kGoal) +
           QStringLiteral(" · refuerza tu constancia");
}

namespace {

void addQuestions(const std::vector<QuizRow>& rows, const QString& text, const QStringList& fallbacks,
                  platform::Rng& random, std::vector<QuizQuestion>& out)
{
    const size_t n = std::min<size_t>(rows.size(), 5);
    for (size_t i = 0; i < n; ++i) {
        const QuizRow& row = rows[i];
        QStringList others;
        // Candidates come from all rows, not just the first five, skipping the row's own id and
        // stopping at three.
        for (const QuizRow& other : rows) {
            if (others.size() == 3) {
                break;
            }
            if (other.first != row.first) {
                others << other.second;
            }
        }
        // With one row there are no others, so three fallbacks are added. With two rows, one other
        // plus two fallbacks makes four options. Three rows give three options, and four or more
        // give four.
        if (others.size() < 2) {
            others << fallbacks.mid(0, 3 - others.size());
        }
        QStringList options{row.second};
        options << others;
        std::shuffle(options.begin(), options.end(), random.engine());
        out.push_back({text, options, row.second});
    }
}

}  // namespace

std::vector<QuizQuestion> buildQuizQuestions(const std::vector<QuizRow>& goals, const std::vector<QuizRow>& habits,
                                             platform::Rng& random)
{
    std::vector<QuizQuestion> out;
    addQuestions(goals, QStringLiteral("¿Cuál es una de tus metas registradas?"),
                 {QStringLiteral("Descanso"), QStringLiteral("Organización"), QStringLiteral("Creatividad")}, random, out);
    addQuestions(habits, QStringLiteral("¿Qué hábito tienes en tu tracker?"),
                 {QStringLiteral("Meditar"), QStringLiteral("Leer"), QStringLiteral("Caminar")}, random, out);
    // The two fixed questions are used only when both lists are empty.
    if (out.empty()) {
        out.push_back({QStringLiteral("¿Qué te ayuda a mantener constancia?"),
                       {QStringLiteral("Rutina diaria"), QStringLiteral("Azar"), QStringLiteral("Olvidar metas"),
                        QStringLiteral("No planificar")},
                       QStringLiteral("Rutina diaria")});
        out.push_back({QStringLiteral("¿Cuál es un buen hábito matutino?"),
                       {QStringLiteral("Ejercicio suave"), QStringLiteral("Saltar desayuno"), QStringLiteral("Pantallas 2h"),
                        QStringLiteral("Ninguno")},
                       QStringLiteral("Ejercicio suave")});
    }
    // The final shuffle mixes goal and habit questions together.
    std::shuffle(out.begin(), out.end(), random.engine());
    return out;
}

void GoalsQuizGameState::setQuestions(std::vector<QuizQuestion> questions)
{
    questions_ = std::move(questions);
    // The index restarts but the score is kept.
    index_ = 0;
    loaded_ = true;
}

std::optional<QString> GoalsQuizGameState::answer(const QString& option)
{
    if (questions_.empty()) {
        return std::nullopt;
    }
    if (option == questions_[size_t(index_)].answer) {
        ++score_;
    }
    // The index wraps to 0 at the end of a pass. Because the score carries over, once any answer
    // is right every later pass also ends with the message.
    index_ = (index_ + 1) % int(questions_.size());
    if (index_ == 0 && score_ >= 1) {
        return QStringLiteral("Ronda completa · ") + QString::number(score_) + QStringLiteral(" aciertos");
    }
    return std::nullopt;
}

}  // namespace plenora
