#pragma once

#include "features/habits/games/game_page.h"
#include "features/habits/games/memory/memory_games.h"
#include "platform/state/provider.h"

#include <QList>
#include <QWidget>

namespace plenora {

// "Parejas": twelve face-down cards hide six icon pairs; turn two at a time.
class PairsGame : public games::GamePage<PairsGameState> {
    Q_OBJECT

public:
    explicit PairsGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    PairsGame(std::unique_ptr<TimerSource> timers, platform::Rng random, QWidget* parent = nullptr);
    ~PairsGame() override;

    const QList<QWidget*>& cards() const { return cards_; }
    QAbstractButton* refreshButton() const { return refresh_; }

    // The deck's icons: heart, star, lotus, sun, flower, sparkles.
    static const QStringList& iconNames();

private:
    void refresh() override;

    QList<QWidget*> cards_;
    QAbstractButton* refresh_ = nullptr;
};

}  // namespace plenora
