/*
 * Implements the crossword state: the fixed solution and clues, letter folding, cell and clue
 * selection, typing with automatic advance, and the counts and highlights the screen paints from.
 * The input paths (onKey, typeLetter and backspace) each write or clear user_ at the selected cell
 * and then call move. move walks the selection along the current direction, past any blocks.
 * Checks against the answers read the solution grid, never the clue answers.
 */
#include "features/habits/games/puzzles/mini_crossword.h"

#include <QKeyEvent>

namespace plenora {

// The words cross where they share a letter: SUEÑO (down) and BAÑO (across) at the "Ñ" of
// row 4, column 3, so the grid reads the Spanish words the clues ask for.
const std::array<QString, MiniCrosswordScreenState::kRows>& MiniCrosswordScreenState::solution()
{
    static const std::array<QString, kRows> rows{
        QStringLiteral("#AGUA"), QStringLiteral("###S#"), QStringLiteral("###U#"),
        QStringLiteral("###E#"), QStringLiteral("#BAÑO"), QStringLiteral("###O#"),
        QStringLiteral("P####"), QStringLiteral("A####"), QStringLiteral("Z####"),
    };
    return rows;
}

const std::array<CrosswordClue, 4>& MiniCrosswordScreenState::clues()
{
    // Fields in order: clue text, answer, start row, start column, across, number. AGUA starts at
    // (0,1) and spans columns 1–4 of row 0.
    static const std::array<CrosswordClue, 4> list{{
        {QStringLiteral("Beber 8 vasos al día"), QStringLiteral("AGUA"), 0, 1, true, 1},
        {QStringLiteral("Descanso reparador"), QStringLiteral("SUEÑO"), 1, 3, false, 2},
        {QStringLiteral("Remojo relajante"), QStringLiteral("BAÑO"), 4, 1, true, 3},
        {QStringLiteral("Encontrar la calma interior"), QStringLiteral("PAZ"), 6, 0, false, 4},
    }};
    return list;
}

bool MiniCrosswordScreenState::isBlock(int row, int col)
{
    // Out-of-range cells count as blocks, so a click or a move past the edge is treated like a
    // black square.
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) {
        return true;
    }
    return solution()[size_t(row)][col] == QLatin1Char('#');
}

// No bounds check: the cell must lie inside the 9 × 5 grid.
QChar MiniCrosswordScreenState::solutionAt(int row, int col) { return solution()[size_t(row)][col]; }

std::optional<QString> MiniCrosswordScreenState::foldLetter(const QString& text, bool classTest)
{
    // For example, "é" becomes "É" and then "E", while "ñ" becomes "Ñ" and stays.
    QString up = text.toUpper();
    if (classTest) {
        static const QString accepted = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÚÑ");
        if (up.size() != 1 || !accepted.contains(up[0])) {
            return std::nullopt;
        }
    }
    // Without the class test any text passes on, folded, so in that mode this never returns
    // nullopt.
    up.replace(QStringLiteral("Á"), QStringLiteral("A"));
    up.replace(QStringLiteral("É"), QStringLiteral("E"));
    up.replace(QStringLiteral("Í"), QStringLiteral("I"));
    up.replace(QStringLiteral("Ó"), QStringLiteral("O"));
    up.replace(QStringLiteral("Ú"), QStringLiteral("U"));
    return up;
}

void MiniCrosswordScreenState::selectCell(int row, int col)
{
    if (isBlock(row, col)) {
        return;
    }
    // Tapping a different cell keeps the current direction.
    if (selected_ == std::make_pair(row, col)) {
        across_ = !across_;
    } else {
        selected_ = std::make_pair(row, col);
    }
}

void MiniCrosswordScreenState::selectClue(const CrosswordClue& clue)
{
    selected_ = std::make_pair(clue.row, clue.col);
    across_ = clue.across;
}

bool MiniCrosswordScreenState::onKey(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat() || !selected_) {
        return false;
    }
    // Backspace is checked before the empty-text test, so it works whatever text the key carries.
    if (event.key() == Qt::Key_Backspace) {
        return backspace();
    }
    if (event.text().isEmpty()) {
        return false;
    }
    const std::optional<QString> letter = foldLetter(event.text(), true);
    if (!letter) {
        return false;
    }
    write(*letter);
    return true;
}

bool MiniCrosswordScreenState::typeLetter(const QString& letter)
{
    if (!selected_) {
        return false;
    }
    // With the class test off, foldLetter always returns a value, so the dereference holds; each
    // on-screen key passes one letter.
    write(*foldLetter(letter, false));
    return true;
}

bool MiniCrosswordScreenState::backspace()
{
    if (!selected_) {
        return false;
    }
    // The selected cell is cleared first and then the selection steps back, so the next backspace
    // clears the previous cell.
    user_[size_t(selected_->first)][size_t(selected_->second)].reset();
    movePrevious();
    return true;
}

void MiniCrosswordScreenState::write(const QString& letter)
{
    user_[size_t(selected_->first)][size_t(selected_->second)] = letter;
    moveNext();
}

void MiniCrosswordScreenState::moveNext() { move(1); }
void MiniCrosswordScreenState::movePrevious() { move(-1); }

void MiniCrosswordScreenState::move(int step)
{
    if (!selected_) {
        return;
    }
    // Blocks are skipped rather than stopped at. From (5,3) moving down, rows 6–8 of column 3 are
    // blocks and row 9 is past the edge, so the selection stays at (5,3).
    auto [r, c] = *selected_;
    while (true) {
        if (across_) {
            c += step;
        } else {
            r += step;
        }
        if (r < 0 || r >= kRows || c < 0 || c >= kCols) {
            return;  // the line ends: the selection stays
        }
        if (!isBlock(r, c)) {
            selected_ = std::make_pair(r, c);
            return;
        }
    }
}

bool MiniCrosswordScreenState::isComplete() const
{
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (isBlock(r, c)) {
                continue;
            }
            // An empty cell yields "", which never equals a letter, so any empty cell means the
            // grid is incomplete.
            const QString e = user_[size_t(r)][size_t(c)].value_or(QString()).toUpper();
            if (e != QString(solutionAt(r, c))) {
                return false;
            }
        }
    }
    return true;
}

int MiniCrosswordScreenState::filledCells() const
{
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (!isBlock(r, c) && user_[size_t(r)][size_t(c)] && !user_[size_t(r)][size_t(c)]->isEmpty()) {
                ++n;
            }
        }
    }
    return n;
}

// Non-block cells: 4 + 1 + 1 + 1 + 4 + 1 + 1 + 1 + 1 = 15, which is the four answers' 16 letters
// minus the shared Ñ.
int MiniCrosswordScreenState::totalCells() const
{
    int n = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            n += isBlock(r, c) ? 0 : 1;
        }
    }
    return n;
}

std::optional<int> MiniCrosswordScreenState::cellNumber(int row, int col) const
{
    // The first clue starting at the cell gives its number; no two clues here share a start cell.
    for (const CrosswordClue& clue : clues()) {
        if (clue.row == row && clue.col == col) {
            return clue.number;
        }
    }
    return std::nullopt;
}

bool MiniCrosswordScreenState::isInActiveWord(int row, int col) const
{
    if (!selected_) {
        return false;
    }
    const auto [sr, sc] = *selected_;
    for (const CrosswordClue& clue : clues()) {
        // Only clues in the current direction count, and the cell and the selection must both lie
        // in the same clue's span. With (4,3) selected across, BAÑO's (4,1)–(4,4) lights up; with
        // it selected down, SUEÑO's (1,3)–(5,3) lights up.
        if (clue.across != across_) {
            continue;
        }
        const int len = int(clue.answer.size());
        if (across_) {
            if (row == clue.row && sr == clue.row && col >= clue.col && col < clue.col + len && sc >= clue.col &&
                sc < clue.col + len) {
                return true;
            }
        } else if (col == clue.col && sc == clue.col && row >= clue.row && row < clue.row + len && sr >= clue.row &&
                   sr < clue.row + len) {
            return true;
        }
    }
    return false;
}

}  // namespace plenora
