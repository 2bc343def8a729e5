/*
 * Builds a word-search grid: generate() places each word of three letters or more in list order,
 * then fills every cell still empty with a random capital. placeWord() draws random starts and
 * directions and writes a word only once fits() accepts every one of its cells.
 * WordSearchScreenState holds the generator for the fixed words and turns pairs of taps into found
 * words.
 */
#include "features/habits/games/puzzles/word_search_generator.h"

#include <algorithm>

namespace plenora {

WordSearchGenerator::WordSearchGenerator(QStringList words, platform::Rng random)
    : words_(std::move(words)), random_(std::move(random))
{
}

void WordSearchGenerator::generate()
{
    // Every cell starts as an empty string, which is how fits() and the filler tell a free cell
    // from one that holds a letter.
    grid_.assign(kSize, std::vector<QString>(kSize));
    for (const QString& w : words_) {
        const QString upper = w.toUpper();
        if (upper.size() >= 3) {
            placeWord(upper);
        }
    }
    for (auto& row : grid_) {
        for (QString& cell : row) {
            if (cell.isEmpty()) {
                // A random capital from 'A' onward, one of 26 letters, as the class comment gives.
                cell = QString(QChar(char16_t(65 + random_.nextInt(26))));
            }
        }
    }
}

bool WordSearchGenerator::placeWord(const QString& word)
{
    for (int t = 0; t < kTries; ++t) {
        // A fresh direction and start are drawn on each try, so one word can use up all 80 draws
        // and still be left out, with a false result.
        const auto [dr, dc] = kDirections[random_.nextInt(4)];
        const int row = random_.nextInt(kSize);
        const int col = random_.nextInt(kSize);
        // Nothing is written until fits() has accepted the whole word, so a rejected try leaves
        // the grid as it was.
        if (!fits(word, row, col, dr, dc)) {
            continue;
        }
        PlacedWord placed{word, {}};
        for (int i = 0; i < word.size(); ++i) {
            const int r = row + i * dr;
            const int c = col + i * dc;
            // Each cell holds one UTF-16 unit of the word. Writing over a crossing cell is
            // harmless, because fits() required the same letter there.
            grid_[size_t(r)][size_t(c)] = word.mid(i, 1);
            placed.cells.emplace_back(r, c);
        }
        placed_.push_back(std::move(placed));
        return true;
    }
    return false;
}

bool WordSearchGenerator::fits(const QString& word, int row, int col, int dRow, int dCol) const
{
    for (int i = 0; i < word.size(); ++i) {
        const int r = row + i * dRow;
        const int c = col + i * dCol;
        // For "META" at row 2, column 8, going right, the third letter would land in column 10, so
        // the word does not fit.
        if (r < 0 || r >= kSize || c < 0 || c >= kSize) {
            return false;
        }
        const QString& cell = grid_[size_t(r)][size_t(c)];
        // A cell that is already filled is accepted only when it holds the same letter, which is
        // what lets two words cross.
        if (!cell.isEmpty() && cell != word.mid(i, 1)) {
            return false;
        }
    }
    return true;
}

const QStringList& WordSearchScreenState::wordList()
{
    // These are already in capitals, so they equal the upper-cased words that generate() records
    // in placed().
    static const QStringList words{QStringLiteral("HABITO"), QStringLiteral("META"), QStringLiteral("CALMA"),
                                   QStringLiteral("FOCO"), QStringLiteral("AGUA")};
    return words;
}

WordSearchScreenState::WordSearchScreenState(platform::Rng random) : gen_(wordList(), std::move(random))
{
    gen_.generate();
}

bool WordSearchScreenState::onCellTap(int row, int col)
{
    if (!first_) {
        first_ = std::make_pair(row, col);
        return false;
    }
    // Every placed word holding both tapped cells is added once; words already found are not added
    // again.
    const std::pair<int, int> second(row, col);
    for (const PlacedWord& w : gen_.placed()) {
        const bool hasFirst = std::find(w.cells.begin(), w.cells.end(), *first_) != w.cells.end();
        const bool hasSecond = std::find(w.cells.begin(), w.cells.end(), second) != w.cells.end();
        if (hasFirst && hasSecond && !found_.contains(w.word)) {
            found_.append(w.word);
        }
    }
    // The held cell is cleared whatever the outcome, so the next tap starts a new pair.
    first_.reset();
    return found_.size() == qsizetype(gen_.placed().size());
}

}  // namespace plenora
