/*
 * Builds random sudoku puzzles in two steps. fill() completes an empty board in row-major order,
 * trying digits in shuffled order and undoing one when nothing fits after it. removeCells() then
 * empties random cells. fill() checks each placement with isValid(), while the helper class checks
 * a whole board, as the board screen does after each digit.
 */
#include "features/habits/games/puzzles/sudoku_generator.h"

#include <algorithm>
#include <numeric>

namespace plenora {

SudokuBoard SudokuGenerator::generate4x4(platform::Rng* random)
{
    platform::Rng fresh;
    platform::Rng& rng = random ? *random : fresh;
    // The given source, or a fresh one, drives both the fill and the removals.
    const int remove = 6 + rng.nextInt(3);
    return generate(2, &rng, remove, 4);
}

SudokuBoard SudokuGenerator::generate9x9()
{
    platform::Rng rng;
    // Unlike generate4x4, no source can be passed in, so every call draws from its own fresh one.
    const int remove = 40 + rng.nextInt(4);
    return generate(3, &rng, remove, 9);
}

SudokuBoard SudokuGenerator::generate(int boxSide, platform::Rng* random, int cellsToRemove, int size)
{
    platform::Rng fresh;
    platform::Rng& rng = random ? *random : fresh;
    SudokuBoard board(size_t(size), std::vector<int>(size_t(size), 0));
    fill(board, 0, 0, size, boxSide, rng);
    removeCells(board, cellsToRemove, rng);
    return board;
}

bool SudokuGenerator::fill(SudokuBoard& board, int row, int col, int size, int boxSide, platform::Rng& random)
{
    if (row == size) {
        return true;
    }
    // Advance in row-major order: on 4 × 4, (1, 3) is followed by (2, 0); reaching row == size
    // ends the recursion with a full board.
    const int nextCol = (col + 1) % size;
    const int nextRow = col + 1 == size ? row + 1 : row;
    std::vector<int> candidates(static_cast<size_t>(size));
    std::iota(candidates.begin(), candidates.end(), 1);
    std::shuffle(candidates.begin(), candidates.end(), random.engine());
    for (int d : candidates) {
        if (isValid(board, row, col, d, size, boxSide)) {
            board[size_t(row)][size_t(col)] = d;
            if (fill(board, nextRow, nextCol, size, boxSide, random)) {
                return true;
            }
            // Undo before trying the next candidate, so a false return always leaves this cell 0
            // for the caller's own retry.
            board[size_t(row)][size_t(col)] = 0;
        }
    }
    return false;
}

void SudokuGenerator::removeCells(SudokuBoard& board, int count, platform::Rng& random)
{
    const int n = int(board.size());
    if (n == 0) {
        return;
    }
    int removed = 0;
    int attempts = 0;
    // Draws that hit an already empty cell still count as attempts, so under the cap of 10 × count
    // fewer cells may be emptied; count 0 draws nothing.
    while (removed < count && attempts < 10 * count) {
        const int r = random.nextInt(n);
        const int c = random.nextInt(n);
        ++attempts;
        if (board[size_t(r)][size_t(c)] != 0) {
            board[size_t(r)][size_t(c)] = 0;
            ++removed;
        }
    }
}

bool SudokuGenerator::isValid(const SudokuBoard& board, int row, int col, int digit, int size, int boxSide)
{
    for (int i = 0; i < size; ++i) {
        if (board[size_t(row)][size_t(i)] == digit || board[size_t(i)][size_t(col)] == digit) {
            return false;
        }
    }
    // Top-left corner of the cell's box: row 5 with boxSide 3 gives 3, covering rows 3 to 5.
    const int r0 = row / boxSide * boxSide;
    const int c0 = col / boxSide * boxSide;
    for (int r = r0; r < r0 + boxSide; ++r) {
        for (int c = c0; c < c0 + boxSide; ++c) {
            if (board[size_t(r)][size_t(c)] == digit) {
                return false;
            }
        }
    }
    return true;
}

bool SudokuGeneratorHelper::isValid(const SudokuBoard& board, int size)
{
    const int b = size == 9 ? 3 : 2;
    // Positions outside the board read as 0, so short or ragged rows count as empty cells instead
    // of being indexed.
    auto at = [&board](int r, int c) {
        if (r < 0 || size_t(r) >= board.size() || c < 0 || size_t(c) >= board[size_t(r)].size()) {
            return 0;
        }
        return board[size_t(r)][size_t(c)];
    };
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            const int v = at(i, j);
            if (v == 0) {
                continue;
            }
            for (int k = 0; k < size; ++k) {
                if ((k != j && at(i, k) == v) || (k != i && at(k, j) == v)) {
                    return false;
                }
            }
            const int r0 = i / b * b;
            const int c0 = j / b * b;
            for (int r = r0; r < r0 + b; ++r) {
                for (int c = c0; c < c0 + b; ++c) {
                    if ((r != i || c != j) && at(r, c) == v) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

bool SudokuGeneratorHelper::isComplete(const SudokuBoard& board)
{
    for (const auto& row : board) {
        if (std::find(row.begin(), row.end(), 0) != row.end()) {
            return false;
        }
    }
    return true;
}

}  // namespace plenora
