#pragma once

#include "features/habits/games/puzzles/word_search_generator.h"
#include "platform/state/provider.h"

#include <QList>
#include <QWidget>

namespace plenora {

class SubPageScaffold;
namespace games {
class Pill;
}

// "Sopa de letras": five fixed words hidden in a new 10 × 10 grid on every visit; two taps on
// cells of a word find it, and its chip turns green.
class WordSearchScreen : public QWidget {
    Q_OBJECT

public:
    explicit WordSearchScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    WordSearchScreen(platform::Rng random, QWidget* parent = nullptr);

    const WordSearchScreenState& state() const { return state_; }
    SubPageScaffold* scaffold() const { return scaffold_; }
    QWidget* grid() const { return grid_; }
    const QList<games::Pill*>& chips() const { return chips_; }
    // The centre of a cell in grid coordinates.
    QPoint cellCentre(int row, int col) const;

    void tapCell(int row, int col);

    static constexpr const char* kAllFound = "¡Todas las palabras encontradas!";

private:
    void build();

    WordSearchScreenState state_;
    SubPageScaffold* scaffold_ = nullptr;
    QWidget* grid_ = nullptr;
    QList<games::Pill*> chips_;
};

}  // namespace plenora
