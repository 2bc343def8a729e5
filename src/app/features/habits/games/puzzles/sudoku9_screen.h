#pragma once

#include "features/habits/games/puzzles/sudoku_board_screen.h"
#include "platform/state/provider.h"

namespace plenora {

// "Sudoku 9×9": a new 9 × 9 puzzle on every visit and every new game.
class Sudoku9Screen : public SudokuBoardScreen {
    Q_OBJECT

public:
    explicit Sudoku9Screen(platform::ProviderContainer& container, QWidget* parent = nullptr);
};

}  // namespace plenora
