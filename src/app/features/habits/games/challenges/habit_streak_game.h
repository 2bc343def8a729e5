#pragma once

#include "data/app_database.h"
#include "features/habits/games/challenges/challenge_rules.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace plenora {

class GlassCard;
class ProgressRing;
class SubPageScaffold;
class ThemedLabel;

namespace platform::sql {
template <typename Row>
class LiveQuery;
}

// "Reto de racha": mark three of the live habits done today; each mark records today's log
// through the habit repository, so it shows ticked on the habits page.
class HabitStreakGame : public QWidget {
    Q_OBJECT

public:
    explicit HabitStreakGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~HabitStreakGame() override;

    const HabitStreakGameState& state() const { return state_; }
    SubPageScaffold* scaffold() const { return scaffold_; }
    ProgressRing* ring() const { return ring_; }
    ThemedLabel* counter() const { return counter_; }
    bool isEmptyHintShown() const;
    // The habit cards shown, in list order.
    const QList<GlassCard*>& habitCards() const { return cards_; }

    // Marks a habit done today (nothing when it is marked or being written).
    QCoro::Task<void> mark(QString habitId);

    static constexpr const char* kComplete = "¡Reto del día completado! 🎉";

private:
    void follow();
    void refresh();

    platform::ProviderContainer& container_;
    HabitStreakGameState state_;
    std::shared_ptr<platform::sql::LiveQuery<Habit>> query_;
    std::vector<Habit> habits_;
    SubPageScaffold* scaffold_;
    ProgressRing* ring_;
    ThemedLabel* counter_;
    GlassCard* emptyCard_;
    QWidget* listBox_;
    QVBoxLayout* listLayout_;
    QList<GlassCard*> cards_;
};

}  // namespace plenora
