#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

class QKeyEvent;

namespace plenora {

// One clue of the mini crossword; of the answer only its length counts (the span it lights).
struct CrosswordClue {
    QString clue;
    QString answer;
    int row;
    int col;
    bool across;
    int number;
};

// The fixed 9 × 5 crossword and the player's entries: selection, direction, typing and moving.
// The solution grid alone decides which letters are right and when the puzzle is complete.
class MiniCrosswordScreenState {
public:
    static constexpr int kRows = 9;
    static constexpr int kCols = 5;
    // Rows of the solution, "#" for a block.
    static const std::array<QString, kRows>& solution();
    static const std::array<CrosswordClue, 4>& clues();
    static bool isBlock(int row, int col);
    static QChar solutionAt(int row, int col);

    // A typed letter as the grid takes it: upper-cased, the accented vowels folded ("Ñ" stays).
    // With the class test, only one character of A–Z, the accented vowels or "Ñ" is taken.
    static std::optional<QString> foldLetter(const QString& text, bool classTest);

    const std::optional<QString>& entry(int row, int col) const { return user_[size_t(row)][size_t(col)]; }
    std::optional<std::pair<int, int>> selected() const { return selected_; }
    bool across() const { return across_; }

    // A cell tap: blocks are ignored; the selected cell again flips the direction.
    void selectCell(int row, int col);
    // A clue tap: its start cell and its direction.
    void selectClue(const CrosswordClue& clue);
    // Keyboard input. True when the key changed the grid with a cell selected (the page then
    // rebuilds and checks for completion); key-ups and auto-repeats never count.
    bool onKey(const QKeyEvent& event);
    // On-screen keys; true when a cell was selected.
    bool typeLetter(const QString& letter);
    bool backspace();
    void moveNext();
    void movePrevious();

    bool isComplete() const;
    int filledCells() const;
    int totalCells() const;
    std::optional<int> cellNumber(int row, int col) const;
    bool isInActiveWord(int row, int col) const;

private:
    void write(const QString& letter);
    void move(int step);

    std::array<std::array<std::optional<QString>, kCols>, kRows> user_{};
    std::optional<std::pair<int, int>> selected_;
    bool across_ = true;
};

}  // namespace plenora
