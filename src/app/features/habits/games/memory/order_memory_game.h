#pragma once

#include "features/habits/games/game_page.h"
#include "features/habits/games/memory/memory_games.h"
#include "platform/state/provider.h"

#include <QList>
#include <QWidget>

class QAbstractButton;

namespace plenora {

class ThemedLabel;

// "Recuerda el orden": remember 4 to 6 icons shown for 3 seconds and pick them in order.
class OrderMemoryGame : public games::GamePage<OrderMemoryGameState> {
    Q_OBJECT

public:
    explicit OrderMemoryGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    OrderMemoryGame(std::unique_ptr<TimerSource> timers, platform::Rng random, QWidget* parent = nullptr);
    ~OrderMemoryGame() override;

    ThemedLabel* prompt() const { return prompt_; }
    const QList<QAbstractButton*>& picks() const { return picks_; }
    // The six slots of the row; as many show as the round has items.
    const QList<QWidget*>& slotViews() const { return slots_; }
    QAbstractButton* retryButton() const { return retry_; }

    // The icons by index: sun, lotus, heart, star, flower, sparkles.
    static const QStringList& iconNames();

private:
    void refresh() override;

    ThemedLabel* prompt_ = nullptr;
    QWidget* slotsBox_ = nullptr;
    QList<QWidget*> slots_;
    QWidget* picksBox_ = nullptr;
    QList<QAbstractButton*> picks_;
    QAbstractButton* retry_ = nullptr;
};

}  // namespace plenora
