#pragma once

#include "features/habits/games/puzzles/sudoku_generator.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace plenora {

class SubPageScaffold;

namespace games {
class PadButton;
}

// The game of one sudoku board: the working grid (a copy of the puzzle, every cell writable),
// the selected cell, and the check after each digit.
class SudokuBoardScreenState {
public:
    SudokuBoardScreenState(int size, const SudokuBoard& puzzle, std::function<SudokuBoard()> newGame);

    int size() const { return size_; }
    int boxSide() const { return size_ == 9 ? 3 : 2; }
    const SudokuBoard& grid() const { return grid_; }
    std::optional<int> selectedRow() const { return selectedRow_; }
    std::optional<int> selectedCol() const { return selectedCol_; }

    void select(int row, int col);
    // Writes the digit into the selected cell; true when the board is then complete and valid
    // (the page announces it). Nothing happens without a selection.
    bool setCell(int digit);
    // Empties the selected cell (no check).
    void clearCell();
    // A fresh board from the new-game source; no selection.
    void newGame();

private:
    int size_;
    SudokuBoard grid_;
    std::function<SudokuBoard()> newGame_;
    std::optional<int> selectedRow_;
    std::optional<int> selectedCol_;
};

class SudokuGridView;

// The page of one sudoku board: the grid in a square card, the digit pad and "Borrar celda";
// the app bar's refresh action starts a new game. Digits and Delete/Backspace on the keyboard
// act on the selected cell like the pad.
class SudokuBoardScreen : public QWidget {
    Q_OBJECT
public:
    SudokuBoardScreen(const QString& title, int size, const SudokuBoard& puzzle, std::function<SudokuBoard()> newGame,
                      QWidget* parent = nullptr);

    SudokuBoardScreenState& state() { return state_; }
    SubPageScaffold* scaffold() const { return scaffold_; }
    QWidget* grid() const;
    const QList<games::PadButton*>& pad() const { return pad_; }
    QAbstractButton* clearButton() const { return clear_; }
    QAbstractButton* newGameButton() const { return refresh_; }

    void selectCell(int row, int col);
    void enterDigit(int digit);
    void clearCell();
    void newGame();

    static constexpr const char* kSolved = "¡Sudoku completado!";

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SudokuBoardScreenState state_;
    SubPageScaffold* scaffold_;
    SudokuGridView* grid_;
    QList<games::PadButton*> pad_;
    QAbstractButton* clear_;
    QAbstractButton* refresh_;
};

}  // namespace plenora
