#pragma once

#include "features/habits/games/memory/memory_games.h"
#include "platform/state/provider.h"

#include <QList>
#include <QWidget>

namespace plenora {

class SubPageScaffold;

// "Secuencia de colores": four tiles light up in a growing sequence; repeat it by tapping.
class ColorSequenceGame : public QWidget {
    Q_OBJECT

public:
    explicit ColorSequenceGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ColorSequenceGame(std::unique_ptr<TimerSource> timers, platform::Rng random, QWidget* parent = nullptr);
    ~ColorSequenceGame() override;

    ColorSequenceGameState& state() { return *state_; }
    SubPageScaffold* scaffold() const { return scaffold_; }
    const QList<QWidget*>& tiles() const { return tiles_; }

private:
    void refresh();

    std::unique_ptr<ColorSequenceGameState> state_;
    SubPageScaffold* scaffold_ = nullptr;
    QList<QWidget*> tiles_;
};

}  // namespace plenora
