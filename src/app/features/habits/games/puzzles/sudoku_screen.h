#pragma once

#include "features/habits/games/puzzles/sudoku_board_screen.h"
#include "platform/state/provider.h"

namespace plenora {

// "Sudoku 4×4": a new 4 × 4 puzzle on every visit and every new game.
class SudokuScreen : public SudokuBoardScreen {
    Q_OBJECT

public:
    explicit SudokuScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
};

}  // namespace plenora
