#pragma once

#include "features/habits/games/game_page.h"
#include "features/habits/games/memory/memory_games.h"
#include "platform/state/provider.h"

#include <QList>
#include <QWidget>

namespace plenora {

// "Secuencia de colores": four tiles light up in a growing sequence; repeat it by tapping.
class ColorSequenceGame : public games::GamePage<ColorSequenceGameState> {
    Q_OBJECT

public:
    explicit ColorSequenceGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ColorSequenceGame(std::unique_ptr<TimerSource> timers, platform::Rng random, QWidget* parent = nullptr);
    ~ColorSequenceGame() override;

    const QList<QWidget*>& tiles() const { return tiles_; }

private:
    void refresh() override;

    QList<QWidget*> tiles_;
};

}  // namespace plenora
