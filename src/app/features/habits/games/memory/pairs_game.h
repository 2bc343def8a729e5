#pragma once

#include "features/habits/games/memory/memory_games.h"
#include "platform/state/provider.h"

#include <QList>
#include <QWidget>

namespace plenora {

class SubPageScaffold;

// "Parejas": twelve face-down cards hide six icon pairs; turn two at a time.
class PairsGame : public QWidget {
    Q_OBJECT

public:
    explicit PairsGame(platform::ProviderContainer& container, QWidget* parent = nullptr);
    PairsGame(std::unique_ptr<TimerSource> timers, platform::Rng random, QWidget* parent = nullptr);
    ~PairsGame() override;

    PairsGameState& state() { return *state_; }
    SubPageScaffold* scaffold() const { return scaffold_; }
    const QList<QWidget*>& cards() const { return cards_; }
    QAbstractButton* refreshButton() const { return refresh_; }

    // The deck's icons: heart, star, lotus, sun, flower, sparkles.
    static const QStringList& iconNames();

private:
    void refresh();

    std::unique_ptr<PairsGameState> state_;
    SubPageScaffold* scaffold_ = nullptr;
    QList<QWidget*> cards_;
    QAbstractButton* refresh_ = nullptr;
};

}  // namespace plenora
