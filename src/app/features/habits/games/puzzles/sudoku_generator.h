#pragma once

#include "platform/system/rng.h"

#include <vector>

namespace plenora {

// A sudoku board: N rows of N digits, 0 for an empty cell.
using SudokuBoard = std::vector<std::vector<int>>;

// Random sudoku puzzles of 4 × 4 (2 × 2 boxes) and 9 × 9 (3 × 3 boxes): a full board filled by
// backtracking over shuffled candidates, then cells emptied at random. Without a given random
// source each call draws from a fresh unseeded one, so puzzles differ every time.
class SudokuGenerator {
public:
    // 6 to 8 cells emptied.
    static SudokuBoard generate4x4(platform::Rng* random = nullptr);
    // 40 to 43 cells emptied.
    static SudokuBoard generate9x9();
    static SudokuBoard generate(int boxSide, platform::Rng* random, int cellsToRemove, int size);

    // Fills the board from (row, col) onward in row-major order; true when it ends complete.
    static bool fill(SudokuBoard& board, int row, int col, int size, int boxSide, platform::Rng& random);
    // Empties up to `count` cells within 10 × count random draws (row, then column).
    static void removeCells(SudokuBoard& board, int count, platform::Rng& random);
    // Whether the digit may stand at (row, col): not in its row, its column or its box.
    static bool isValid(const SudokuBoard& board, int row, int col, int digit, int size, int boxSide);
};

class SudokuGeneratorHelper {
public:
    // No filled cell repeats its digit in its row, column or box (boxes of 3 for size 9, else 2).
    static bool isValid(const SudokuBoard& board, int size);
    // No cell is 0.
    static bool isComplete(const SudokuBoard& board);
};

}  // namespace plenora
