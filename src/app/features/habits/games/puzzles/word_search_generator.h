#pragma once

#include "platform/system/rng.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace plenora {

// A word hidden in the grid and its cells in letter order, as (row, column).
struct PlacedWord {
    QString word;
    std::vector<std::pair<int, int>> cells;
};

// A 10 × 10 word-search grid: the words of 3 letters or more, upper-cased, placed in list order
// left to right, top to bottom or along either rising or falling diagonal (never backwards),
// crossing only on equal letters; a word without a place after 80 tries is left out. Every
// other cell gets a letter "A" to "Z".
class WordSearchGenerator {
public:
    static constexpr int kSize = 10;
    static constexpr int kTries = 80;
    // (row step, column step), in the order they are drawn from.
    static constexpr std::pair<int, int> kDirections[4] = {{0, 1}, {1, 0}, {1, 1}, {-1, 1}};

    explicit WordSearchGenerator(QStringList words, platform::Rng random = platform::Rng());

    void generate();
    bool placeWord(const QString& word);
    bool fits(const QString& word, int row, int col, int dRow, int dCol) const;

    const QStringList& words() const { return words_; }
    const std::vector<std::vector<QString>>& grid() const { return grid_; }
    const std::vector<PlacedWord>& placed() const { return placed_; }

private:
    QStringList words_;
    platform::Rng random_;
    std::vector<std::vector<QString>> grid_;
    std::vector<PlacedWord> placed_;
};

// The word search's game: the fixed words, the found set and the first cell of a pair.
class WordSearchScreenState {
public:
    static const QStringList& wordList();

    explicit WordSearchScreenState(platform::Rng random = platform::Rng());

    const WordSearchGenerator& gen() const { return gen_; }
    const QStringList& found() const { return found_; }
    std::optional<std::pair<int, int>> firstCell() const { return first_; }
    // A tap: the first of a pair is held; the second finds every placed word that holds both
    // cells. True when, after a pair, every placed word has been found.
    bool onCellTap(int row, int col);

private:
    WordSearchGenerator gen_;
    QStringList found_;
    std::optional<std::pair<int, int>> first_;
};

}  // namespace plenora
