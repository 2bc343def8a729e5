/*
 * Sets up the two sudoku pages on the shared board screen: each builds its first puzzle at once
 * and gets a generator call for every new game.
 */
#include "features/habits/games/puzzles/sudoku_screen.h"

#include "features/habits/games/puzzles/sudoku9_screen.h"

namespace plenora {

SudokuScreen::SudokuScreen(platform::ProviderContainer&, QWidget* parent)
    : SudokuBoardScreen(QStringLiteral("Sudoku 4×4"), 4, SudokuGenerator::generate4x4(),
                        [] { return SudokuGenerator::generate4x4(); }, parent)
{
    setObjectName(QStringLiteral("SudokuScreen"));
}

// Size 9 selects the board screen's 3 × 3 boxes and its larger grid and pad sizes.
Sudoku9Screen::Sudoku9Screen(platform::ProviderContainer&, QWidget* parent)
    : SudokuBoardScreen(QStringLiteral("Sudoku 9×9"), 9, SudokuGenerator::generate9x9(),
                        [] { return SudokuGenerator::generate9x9(); }, parent)
{
    setObjectName(QStringLiteral("Sudoku9Screen"));
}

}  // namespace plenora
