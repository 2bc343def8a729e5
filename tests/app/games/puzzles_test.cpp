/*
 * Unit tests for the puzzle logic, with no app window: the sudoku generator and its validity
 * helper, the sudoku board state, the word search generator and tap state, and the mini crossword
 * state. Most generator tests sweep many seeds of platform::Rng and check properties that must
 * hold on every board drawn. One test relies on two Rng values with the same seed giving the same
 * draws, which lets it replay the generator's choices. The crossword tests use its fixed 9×5 grid
 * with 15 letter cells and check input, movement, numbering and completion against solutionAt.
 */
#include "features/habits/games/puzzles/mini_crossword.h"
#include "features/habits/games/puzzles/sudoku_board_screen.h"
#include "features/habits/games/puzzles/sudoku_generator.h"
#include "features/habits/games/puzzles/word_search_generator.h"

#include <QKeyEvent>
#include <QSet>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

// Counts the non-zero cells; on the boards here, board size minus this is the number of emptied
// cells.
int filled(const SudokuBoard& b)
{
    int n = 0;
    for (const auto& row : b) {
        for (int v : row) {
            n += v != 0 ? 1 : 0;
        }
    }
    return n;
}

// Each row, column and box holds 1..N once.
bool isFullSudoku(const SudokuBoard& b, int n, int box)
{
    // Pass i checks row i, column i and box i. The set sizes reject both duplicates and zeros.
    for (int i = 0; i < n; ++i) {
        QSet<int> row, col, sq;
        for (int j = 0; j < n; ++j) {
            row.insert(b[i][j]);
            col.insert(b[j][i]);
            // Box i starts at row i / box * box and column i % box * box, and j steps through it
            // in row-major order. For n = 4 and box = 2, i = 3 and j = 1 give cell (2, 3).
            sq.insert(b[i / box * box + j / box][i % box * box + j % box]);
        }
        for (const QSet<int>& s : {row, col, sq}) {
            if (s.size() != n || s.contains(0)) {
                return false;
            }
        }
    }
    return true;
}

// Checks that full boards drawn for 60 seeds obey the rules at both sizes, and that the puzzles
// made from them stay valid with the number of emptied cells in range.
TEST(SudokuGenerator, FilledBoardsAreSudokusAndTheEmptiedCountStaysInRange)
{
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        for (const auto& [n, box] : {std::pair{4, 2}, std::pair{9, 3}}) {
            // A fresh Rng per size, so each fill starts from the same seed.
            platform::Rng rng(seed);
            SudokuBoard board(size_t(n), std::vector<int>(size_t(n), 0));
            ASSERT_TRUE(SudokuGenerator::fill(board, 0, 0, n, box, rng));
            EXPECT_TRUE(isFullSudoku(board, n, box)) << "seed " << seed << " n " << n;
        }
        platform::Rng rng(seed);
        // A 4×4 puzzle has 0 to 8 cells emptied, stays valid, and is never complete.
        const SudokuBoard four = SudokuGenerator::generate4x4(&rng);
        EXPECT_GE(16 - filled(four), 0);
        EXPECT_LE(16 - filled(four), 8);
        EXPECT_TRUE(SudokuGeneratorHelper::isValid(four, 4));
        EXPECT_FALSE(SudokuGeneratorHelper::isComplete(four));
        platform::Rng rng9(seed);
        // Asks for 40 + seed % 4 removals on a 9×9 board, so 40 to 43. For example, seed 5 asks
        // for 41.
        const SudokuBoard nine = SudokuGenerator::generate(3, &rng9, 40 + int(seed % 4), 9);
        // The upper bound is the largest number asked for, 43.
        EXPECT_LE(81 - filled(nine), 43);
        EXPECT_GE(81 - filled(nine), 30);  // only the 10 × R bound may stop it early
        EXPECT_TRUE(SudokuGeneratorHelper::isValid(nine, 9));
    }
    // Most seeds empty exactly what they drew: 6..8 on the small board.
    int exact = 0;
    // A second pass with fresh seeds counts boards with 6 to 8 empty cells. At least 55 of the 60
    // must land there.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        platform::Rng rng(seed);
        const int empty = 16 - filled(SudokuGenerator::generate4x4(&rng));
        exact += empty >= 6 && empty <= 8 ? 1 : 0;
    }
    EXPECT_GE(exact, 55);
}

// A single non-zero cell with 3 removals asked: the only possible change is clearing that cell.
TEST(SudokuGenerator, RemovalStopsAfterTenAttemptsPerCell)
{
    // A board with one non-zero cell: 3 removals are asked, at most 30 draws are made.
    SudokuBoard board(4, std::vector<int>(4, 0));
    // The only cell that removeCells can clear.
    board[2][3] = 4;
    platform::Rng rng(7);
    // Uses seed 7; replay below, also seeded with 7, repeats the same draws.
    SudokuGenerator::removeCells(board, 3, rng);
    platform::Rng replay(7);
    int draws = 0;
    bool hit = false;
    // Replays the draws as pairs of a row and then a column from nextInt(4), with up to 30 pairs,
    // which is ten attempts for each of the 3 removals asked. It stops at the first pair that hits
    // (2, 3).
    while (draws < 30 && !hit) {
        const int r = replay.nextInt(4);
        const int c = replay.nextInt(4);
        hit = r == 2 && c == 3;
        ++draws;
    }
    // The cell is cleared only if some replayed attempt within the bound hit it.
    EXPECT_EQ(board[2][3], hit ? 0 : 4);
}

// Boards made without a seed should vary from call to call.
TEST(SudokuGenerator, UnseededPuzzlesDiffer)
{
    // Not all of k draws are equal (two equal in a row may happen by chance).
    QSet<QString> seen;
    for (int k = 0; k < 6; ++k) {
        QString text;
        for (const auto& row : SudokuGenerator::generate9x9()) {
            for (int v : row) {
                text += QString::number(v);
            }
        }
        seen.insert(text);
    }
    // Six 9×9 boards are written out as digit strings. At least two of them must differ.
    EXPECT_GT(seen.size(), 1);
    QSet<QString> small;
    for (int k = 0; k < 8; ++k) {
        QString text;
        for (const auto& row : SudokuGenerator::generate4x4()) {
            for (int v : row) {
                text += QString::number(v);
            }
        }
        small.insert(text);
    }
    // Eight draws at 4×4 must also give at least two different boards.
    EXPECT_GT(small.size(), 1);
}

TEST(SudokuGeneratorHelper, RowColumnAndBoxTableAtBothSizes)
{
    // Builds an n×n board of zeros. Zeros count as empty, so both empty boards are valid.
    auto zeros = [](int n) { return SudokuBoard(size_t(n), std::vector<int>(size_t(n), 0)); };
    struct Case {
        const char* name;
        int n;
        std::vector<std::tuple<int, int, int>> cells;
        bool valid;
    };
    const std::vector<Case> cases{
        {"empty 4", 4, {}, true},
        {"empty 9", 9, {}, true},
        {"row 4", 4, {{0, 0, 1}, {0, 3, 1}}, false},
        {"column 4", 4, {{0, 2, 3}, {3, 2, 3}}, false},
        {"box 4", 4, {{0, 0, 2}, {1, 1, 2}}, false},
        {"2x2 box only at 4", 4, {{0, 0, 2}, {2, 1, 2}}, true},  // other box, other row and column
        {"box 9", 9, {{0, 0, 5}, {2, 2, 5}}, false},
        {"3x3 box at 9", 9, {{0, 0, 5}, {1, 2, 5}}, false},  // same 3x3 box; a 2x2 rule would miss it
        {"apart at 9", 9, {{0, 0, 5}, {3, 3, 5}}, true},
        {"row 9", 9, {{8, 0, 9}, {8, 8, 9}}, false},
    };
    // Each case sets its cells on a zero board and compares isValid with the expected result.
    for (const Case& c : cases) {
        SudokuBoard b = zeros(c.n);
        for (const auto& [r, col, v] : c.cells) {
            b[size_t(r)][size_t(col)] = v;
        }
        EXPECT_EQ(SudokuGeneratorHelper::isValid(b, c.n), c.valid) << c.name;
    }
    // A full, valid board whose one swap breaks it.
    SudokuBoard full{{1, 2, 3, 4}, {3, 4, 1, 2}, {2, 1, 4, 3}, {4, 3, 2, 1}};
    EXPECT_TRUE(SudokuGeneratorHelper::isValid(full, 4));
    EXPECT_TRUE(SudokuGeneratorHelper::isComplete(full));
    // Setting (0, 0) to 2 repeats the 2 already at (0, 1) in row 0.
    full[0][0] = 2;
    EXPECT_FALSE(SudokuGeneratorHelper::isValid(full, 4));
    // An empty board has no zero cell, so it counts as complete.
    EXPECT_TRUE(SudokuGeneratorHelper::isComplete(SudokuBoard{}));
}

// The state keeps its own copy of the puzzle. The lambda is the board factory that newGame calls;
// it counts its calls and returns a blank 4×4 board.
TEST(SudokuBoardScreenState, TheMessageComesOnlyAfterAnEntryThatSolvesTheBoard)
{
    const SudokuBoard solved{{1, 2, 3, 4}, {3, 4, 1, 2}, {2, 1, 4, 3}, {4, 3, 2, 1}};
    SudokuBoard puzzle = solved;
    puzzle[3][3] = 0;
    int newGames = 0;
    SudokuBoardScreenState s(4, puzzle, [&] {
        ++newGames;
        return SudokuBoard(4, std::vector<int>(4, 0));
    });
    // With no cell selected, setCell returns false and writes nothing.
    EXPECT_FALSE(s.setCell(1));  // no selection: nothing
    EXPECT_EQ(s.grid()[3][3], 0);
    s.select(3, 3);
    // The digit is written even though it fails: row 3 becomes 4, 3, 2, 2.
    EXPECT_FALSE(s.setCell(2));  // complete, but 2 repeats
    EXPECT_EQ(s.grid()[3][3], 2);
    // Writing the missing 1 solves the board, so setCell returns true.
    EXPECT_TRUE(s.setCell(1));
    // The result reflects the board after each entry, so repeating the solving digit returns true
    // again.
    EXPECT_TRUE(s.setCell(1));  // the same digit again
    s.select(0, 0);
    // Given cells are not locked: rewriting (0, 0) with its own 1 keeps the board solved.
    EXPECT_TRUE(s.setCell(1));  // a given cell can be rewritten
    s.clearCell();
    EXPECT_EQ(s.grid()[0][0], 0);
    EXPECT_TRUE(s.setCell(1));
    EXPECT_EQ(puzzle[3][3], 0);  // the puzzle handed in is never changed
    // newGame calls the factory once and drops the selection, so a later setCell does nothing.
    s.newGame();
    EXPECT_EQ(newGames, 1);
    EXPECT_FALSE(s.selectedRow().has_value());
    EXPECT_FALSE(s.setCell(3));
}

// Checks placed words across 80 seeds. Each word's cell count matches its length, every cell lies
// inside the 10×10 grid, the letters read along the cells spell the word, and each step is one of
// four fixed directions.
TEST(WordSearchGenerator, PlacedWordsSpellThemselvesInsideTheGridAlongTheFourDirections)
{
    // Right, down, down-right and up-right.
    const QSet<std::pair<int, int>> directions{{0, 1}, {1, 0}, {1, 1}, {-1, 1}};
    int placedTotal = 0;
    for (std::uint64_t seed = 1; seed <= 80; ++seed) {
        WordSearchGenerator gen(WordSearchScreenState::wordList(), platform::Rng(seed));
        gen.generate();
        for (const PlacedWord& w : gen.placed()) {
            ASSERT_EQ(qsizetype(w.cells.size()), w.word.size());
            QString spelled;
            for (const auto& [r, c] : w.cells) {
                ASSERT_TRUE(r >= 0 && r < 10 && c >= 0 && c < 10) << w.word.toStdString();
                spelled += gen.grid()[size_t(r)][size_t(c)];
            }
            EXPECT_EQ(spelled, w.word);
            // The step from the first cell to the second. Every later step must equal it.
            const std::pair<int, int> step(w.cells[1].first - w.cells[0].first, w.cells[1].second - w.cells[0].second);
            EXPECT_TRUE(directions.contains(step));
            for (size_t i = 1; i < w.cells.size(); ++i) {
                EXPECT_EQ(w.cells[i].first - w.cells[i - 1].first, step.first);
                EXPECT_EQ(w.cells[i].second - w.cells[i - 1].second, step.second);
            }
        }
        placedTotal += int(gen.placed().size());
        // Each grid cell, whether used by a word or filled in after, holds one letter from A to Z.
        for (const auto& row : gen.grid()) {
            for (const QString& cell : row) {
                ASSERT_EQ(cell.size(), 1);
                EXPECT_TRUE(cell[0] >= QLatin1Char('A') && cell[0] <= QLatin1Char('Z')) << cell.toStdString();
            }
        }
    }
    // More than four placed words per puzzle on average over the 80 seeds.
    EXPECT_GT(placedTotal, 80 * 4);
    // Short words are skipped; lower case is placed upper-cased.
    WordSearchGenerator gen({QStringLiteral("sol"), QStringLiteral("ok")}, platform::Rng(3));
    // A word list of "sol" and "ok": only "sol" is placed, upper-cased to "SOL", and the
    // two-letter word is left out.
    gen.generate();
    ASSERT_EQ(gen.placed().size(), 1u);
    EXPECT_EQ(gen.placed()[0].word, QStringLiteral("SOL"));
}

// fits() accepts a word when every cell it would cover is inside the grid and either free or
// already holds the same letter.
TEST(WordSearchGenerator, FitsAcceptsEqualLettersOnlyInsideTheGrid)
{
    WordSearchGenerator gen({QStringLiteral("HABITO")}, platform::Rng(5));
    gen.generate();
    ASSERT_EQ(gen.placed().size(), 1u);
    const PlacedWord& w = gen.placed()[0];
    // The placed word's direction, taken from its first two cells.
    const int dr = w.cells[1].first - w.cells[0].first;
    const int dc = w.cells[1].second - w.cells[0].second;
    const auto [r0, c0] = w.cells[0];
    EXPECT_TRUE(gen.fits(w.word, r0, c0, dr, dc));           // every cell holds the same letter
    EXPECT_TRUE(gen.fits(w.word.left(3), r0, c0, dr, dc));   // a prefix crosses it too
    EXPECT_FALSE(gen.fits(QStringLiteral("Z") + w.word.mid(1), r0, c0, dr, dc));  // "HABITO" starts with H
    // Starting at column 9 and stepping right, the second letter would land in column 10, outside
    // the grid.
    EXPECT_FALSE(gen.fits(QStringLiteral("AB"), 0, 9, 0, 1));   // off the right edge
    // Stepping up from row 0 leaves the grid at once.
    EXPECT_FALSE(gen.fits(QStringLiteral("AB"), 0, 0, -1, 1));  // off the top
}

// onCellTap works in pairs: the first tap stores firstCell, and the second resolves the pair and
// clears it. The return value says whether every word has been found, and it is true again for any
// pair after that, even a miss.
TEST(WordSearchScreenState, TapPairsFindWordsAndCompletionRepeats)
{
    WordSearchScreenState s{platform::Rng(11)};
    const auto& placed = s.gen().placed();
    // The seed-11 state is only checked for at least two words. The test then uses game below.
    ASSERT_GE(placed.size(), 2u);
    // Look for a crossing cell shared by two placed words (try other seeds if none).
    std::optional<std::pair<int, int>> crossing;
    std::uint64_t seed = 11;
    // Returns the first cell shared by two placed words, or nothing if no two words cross.
    auto findCrossing = [](const std::vector<PlacedWord>& words) -> std::optional<std::pair<int, int>> {
        for (size_t i = 0; i < words.size(); ++i) {
            for (size_t j = i + 1; j < words.size(); ++j) {
                for (const auto& cell : words[i].cells) {
                    if (std::find(words[j].cells.begin(), words[j].cells.end(), cell) != words[j].cells.end()) {
                        return cell;
                    }
                }
            }
        }
        return std::nullopt;
    };
    std::unique_ptr<WordSearchScreenState> game;
    // Tries seeds from 11 up until some puzzle has a crossing, and keeps that puzzle in game.
    for (; seed < 2000 && !crossing; ++seed) {
        game = std::make_unique<WordSearchScreenState>(platform::Rng(seed));
        crossing = findCrossing(game->gen().placed());
    }
    ASSERT_TRUE(crossing.has_value());
    // A miss: a first cell inside a word, then a cell outside every word.
    const PlacedWord& any = game->gen().placed()[0];
    std::optional<std::pair<int, int>> outside;
    // The first cell in row-major order that no placed word covers.
    for (int r = 0; r < 10 && !outside; ++r) {
        for (int c = 0; c < 10 && !outside; ++c) {
            bool inWord = false;
            for (const PlacedWord& w : game->gen().placed()) {
                inWord |= std::find(w.cells.begin(), w.cells.end(), std::make_pair(r, c)) != w.cells.end();
            }
            if (!inWord) {
                outside = std::make_pair(r, c);
            }
        }
    }
    ASSERT_TRUE(outside);
    // A pair made of a word cell and a cell outside every word finds nothing, clears firstCell,
    // and returns false.
    EXPECT_FALSE(game->onCellTap(any.cells[0].first, any.cells[0].second));
    EXPECT_TRUE(game->firstCell().has_value());
    EXPECT_FALSE(game->onCellTap(outside->first, outside->second));
    EXPECT_FALSE(game->firstCell().has_value());
    EXPECT_TRUE(game->found().isEmpty());

    // The crossing cell tapped twice finds both words through it.
    game->onCellTap(crossing->first, crossing->second);
    // The same crossing cell tapped twice must mark at least two words found.
    game->onCellTap(crossing->first, crossing->second);
    EXPECT_GE(game->found().size(), 2);
    bool all = false;
    // Taps each word's end cells. Only the last pair matters for all, and by then every word has
    // been found.
    for (const PlacedWord& w : game->gen().placed()) {
        game->onCellTap(w.cells.front().first, w.cells.front().second);
        all = game->onCellTap(w.cells.back().first, w.cells.back().second);
    }
    EXPECT_TRUE(all);
    EXPECT_EQ(game->found().size(), qsizetype(game->gen().placed().size()));
    // Every further pair announces it again, even a miss.
    game->onCellTap(outside->first, outside->second);
    // Once all words are found, even a miss pair returns true.
    EXPECT_TRUE(game->onCellTap(outside->first, outside->second));
}

// A key event with no modifiers. The text carries the character, and repeat marks an auto-repeated
// press.
QKeyEvent key(QEvent::Type type, int code, const QString& text, bool repeat = false)
{
    return QKeyEvent(type, code, Qt::NoModifier, text, repeat);
}

// Each case selects cell (4, 1) and sends one key press. Accepted letters are stored upper-case
// without accents, except ñ, which stays Ñ; then the selection moves on to (4, 2). Rejected input
// stores nothing and leaves the selection where it was.
TEST(MiniCrosswordScreenState, KeyInputTable)
{
    struct Case {
        const char* typed;
        int code;
        std::optional<QString> entered;
    };
    const Case cases[] = {
        {"á", Qt::Key_Aacute, QStringLiteral("A")},
        {"Á", Qt::Key_Aacute, QStringLiteral("A")},
        {"é", Qt::Key_Eacute, QStringLiteral("E")},
        {"ú", Qt::Key_Uacute, QStringLiteral("U")},
        {"ñ", Qt::Key_Ntilde, QStringLiteral("Ñ")},
        {"g", Qt::Key_G, QStringLiteral("G")},
        {"1", Qt::Key_1, std::nullopt},
        {"-", Qt::Key_Minus, std::nullopt},
        {"ü", Qt::Key_Udiaeresis, std::nullopt},
        {"ß", Qt::Key_ssharp, std::nullopt},  // upper-cases to two letters
        {"", Qt::Key_Shift, std::nullopt},
    };
    for (const Case& c : cases) {
        MiniCrosswordScreenState s;
        s.selectCell(4, 1);
        // onKey returns whether it took the key.
        const bool taken = s.onKey(key(QEvent::KeyPress, c.code, QString::fromUtf8(c.typed)));
        EXPECT_EQ(taken, c.entered.has_value()) << c.typed;
        EXPECT_EQ(s.entry(4, 1), c.entered) << c.typed;
        EXPECT_EQ(s.selected(), std::make_pair(4, c.entered ? 2 : 1)) << c.typed;
    }
    MiniCrosswordScreenState s;
    // With nothing selected, even a plain letter is refused.
    EXPECT_FALSE(s.onKey(key(QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"))));  // nothing selected
    EXPECT_EQ(s.filledCells(), 0);
    EXPECT_EQ(s.totalCells(), 15);
    s.selectCell(0, 1);
    // Key releases and auto-repeated presses are ignored.
    EXPECT_FALSE(s.onKey(key(QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"))));
    EXPECT_FALSE(s.onKey(key(QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"), true)));
    EXPECT_EQ(s.filledCells(), 0);
    // The on-screen keys fold the same way, without the class test.
    EXPECT_TRUE(s.typeLetter(QStringLiteral("á")));
    EXPECT_EQ(s.entry(0, 1), QStringLiteral("A"));
}

TEST(MiniCrosswordScreenState, MovesSkipBlocksAndStayAtTheLineEnd)
{
    MiniCrosswordScreenState s;
    // Selecting a block leaves no cell selected.
    s.selectCell(0, 0);  // a block
    EXPECT_FALSE(s.selected().has_value());
    s.selectCell(0, 4);
    // (0, 4) is the last cell of its row, so typing there does not move the selection.
    s.typeLetter(QStringLiteral("A"));  // the last letter of the row: the selection stays
    EXPECT_EQ(s.selected(), std::make_pair(0, 4));
    s.selectCell(0, 1);
    // Selecting the already selected cell switches the direction from across to down.
    s.selectCell(0, 1);  // again: down
    EXPECT_FALSE(s.across());
    // Going down column 1, moveNext skips the blocks below (0, 1) and lands on (4, 1);
    // movePrevious brings it back.
    s.moveNext();
    EXPECT_EQ(s.selected(), std::make_pair(4, 1));  // over the blocks of column 1
    s.movePrevious();
    EXPECT_EQ(s.selected(), std::make_pair(0, 1));
    s.movePrevious();
    // At the first cell of the column there is nothing before it, so the selection stays.
    EXPECT_EQ(s.selected(), std::make_pair(0, 1));
    // Backspace at a word's first letter moves on to the previous letter cell of the row.
    MiniCrosswordScreenState b;
    // Typing at (4, 2) fills it and moves on to (4, 3).
    b.selectCell(4, 2);
    b.typeLetter(QStringLiteral("L"));
    EXPECT_EQ(b.selected(), std::make_pair(4, 3));
    // The first backspace moves the selection back to (4, 2). The second one leaves (4, 2) empty
    // and the selection on (4, 1).
    b.backspace();
    EXPECT_EQ(b.selected(), std::make_pair(4, 2));
    b.backspace();
    EXPECT_FALSE(b.entry(4, 2).has_value());
    EXPECT_EQ(b.selected(), std::make_pair(4, 1));
}

TEST(MiniCrosswordScreenState, NumbersAndTheActiveWord)
{
    MiniCrosswordScreenState s;
    // Four numbered clue starts. A cell that starts no word, such as (0, 2), has no number.
    EXPECT_EQ(s.cellNumber(0, 1), 1);
    EXPECT_EQ(s.cellNumber(1, 3), 2);
    EXPECT_EQ(s.cellNumber(4, 1), 3);
    EXPECT_EQ(s.cellNumber(6, 0), 4);
    // No number here.
    EXPECT_FALSE(s.cellNumber(0, 2).has_value());
    EXPECT_FALSE(s.isInActiveWord(0, 1));
    // With nothing selected no cell is active. Selecting (0, 2) across makes its row's word active
    // out to (0, 4), while (1, 3) on the next row stays out.
    s.selectCell(0, 2);
    EXPECT_TRUE(s.isInActiveWord(0, 4));
    EXPECT_FALSE(s.isInActiveWord(1, 3));
    // (1, 3) across: no across word passes through it.
    MiniCrosswordScreenState d;
    // Counts the active cells over the whole 9×5 grid.
    auto activeCount = [&d] {
        int n = 0;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 5; ++c) {
                n += d.isInActiveWord(r, c) ? 1 : 0;
            }
        }
        return n;
    };
    // A fresh state selects across, and no across word passes (1, 3), so nothing is active.
    d.selectCell(1, 3);  // across from the start
    EXPECT_EQ(activeCount(), 0);
    // Down at column 3 the word covers rows 1 to 5: (5, 3) is in it and (6, 3) is not.
    d.selectCell(1, 3);  // down: the five cells of clue 2
    EXPECT_FALSE(d.across());
    EXPECT_EQ(activeCount(), 5);
    EXPECT_TRUE(d.isInActiveWord(5, 3));
    EXPECT_FALSE(d.isInActiveWord(6, 3));
    d.selectCell(1, 3);  // across again
    EXPECT_TRUE(d.across());
    EXPECT_EQ(activeCount(), 0);
}

// Completion depends only on the letters in the grid. Lowercase input is stored upper-case, so
// filling all 15 cells makes the grid complete; one wrong letter undoes that.
TEST(MiniCrosswordScreenState, TheGridDecidesCompletion)
{
    MiniCrosswordScreenState s;
    // Types each cell's solution letter in lowercase, in row-major order.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (!MiniCrosswordScreenState::isBlock(r, c)) {
                s.selectCell(r, c);
                s.typeLetter(QString(MiniCrosswordScreenState::solutionAt(r, c)).toLower());
            }
        }
    }
    EXPECT_EQ(s.filledCells(), 15);
    EXPECT_TRUE(s.isComplete());
    // Row 4, column 3 holds the "Ñ" of SUEÑO and BAÑO: an "N" there is not right.
    s.selectCell(4, 3);
    // "N" and "Ñ" are different letters, so the grid is no longer complete.
    s.typeLetter(QStringLiteral("N"));
    EXPECT_FALSE(s.isComplete());
}

// First checks that each clue's answer reads from solutionAt along its direction, never crossing a
// block. Then it types two crossing words through onKey.
TEST(MiniCrosswordScreenState, EveryWordReadsItsAnswerAcrossTheCrossings)
{
    for (const CrosswordClue& clue : MiniCrosswordScreenState::clues()) {
        QString spelled;
        for (int i = 0; i < clue.answer.size(); ++i) {
            // An across clue steps along columns; a down clue steps along rows.
            const int r = clue.row + (clue.across ? 0 : i);
            const int c = clue.col + (clue.across ? i : 0);
            ASSERT_FALSE(MiniCrosswordScreenState::isBlock(r, c)) << clue.clue.toStdString();
            spelled += MiniCrosswordScreenState::solutionAt(r, c);
        }
        EXPECT_EQ(spelled, clue.answer) << clue.clue.toStdString();
    }
    // Typed on the keyboard as the clue asks, "sueño" and "baño" are right in every cell.
    MiniCrosswordScreenState s;
    // selectClue puts the selection at the clue's start in its direction, and each accepted key
    // then moves one cell along the word.
    const auto type = [&s](const CrosswordClue& clue, const QString& word) {
        s.selectClue(clue);
        for (const QChar ch : word) {
            // Key_Ntilde is used for ñ and Key_A for every other letter, so the letter stored
            // comes from the text.
            s.onKey(key(QEvent::KeyPress, ch == QChar(u'ñ') ? Qt::Key_Ntilde : Qt::Key_A, QString(ch)));
        }
    };
    // Clue 1 runs down column 3 over rows 1 to 5, and clue 2 runs across row 4 over columns 1 to
    // 4. The two words share cell (4, 3).
    type(MiniCrosswordScreenState::clues()[1], QStringLiteral("sueño"));
    type(MiniCrosswordScreenState::clues()[2], QStringLiteral("baño"));
    // Every cell of the down word holds its solution letter.
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(s.entry(r, 3), QString(MiniCrosswordScreenState::solutionAt(r, 3))) << r;
    }
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(s.entry(4, c), QString(MiniCrosswordScreenState::solutionAt(4, c))) << c;
    }
    // The shared cell is the fourth letter of "sueño" and the third of "baño". Both words leave Ñ
    // there.
    EXPECT_EQ(s.entry(4, 3), QStringLiteral("Ñ"));
    EXPECT_EQ(s.totalCells(), 15);
}

}  // namespace
}  // namespace plenora::test
