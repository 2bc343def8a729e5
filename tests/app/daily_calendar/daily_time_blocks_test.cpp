/*
 * Tests how daily time blocks are read from JSON, edited and written back, and checks the fixed
 * tables and figures of the daily calendar screen. listed flattens a DailyTimeBlocks into (hour,
 * title) pairs in the order blocks() returns them, so each test compares a plain vector that gtest
 * can print. The reading test runs a table of cases through DailyCalendarScreenState::parseBlocks,
 * which takes an optional text. The large-column and writing tests call DailyTimeBlocks::parse and
 * the editing methods directly, and the last test samples the screen's static helpers for colours,
 * texts and the jar.
 */
#include "features/calendar/daily_calendar_screen_state.h"
#include "features/calendar/daily_time_blocks.h"

#include "core/theme/app_colors.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace plenora::test {
namespace {

using Blocks = std::vector<std::pair<std::int64_t, std::string>>;

// Titles become std::string so the result compares with a plain Blocks literal. The order is
// whatever blocks() yields, which the tests treat as the order in which each hour first appeared.
Blocks listed(const DailyTimeBlocks& blocks)
{
    Blocks out;
    for (const DailyTimeBlocks::Block& b : blocks.blocks()) {
        out.emplace_back(b.hour, b.title.toStdString());
    }
    return out;
}

TEST(DailyTimeBlocks, ReadingKeepsTheBlocksBeforeTheFirstMisfit)
{
    // name labels a failing case in the output, text is std::nullopt when nothing is stored, and
    // expected lists the blocks in blocks() order.
    struct Case {
        const char* name;
        std::optional<QString> text;
        Blocks expected;
    };
    // Read together, the cases fix the rule. Text that is not a JSON array gives no blocks. A
    // non-object element, a non-integer hour (the string "7" or 7.0) or a non-string title stops
    // the reading, keeping only the blocks before it. An absent or null member only skips its
    // element. A repeated hour keeps its first place and takes the later title. Hours such as -1
    // and 23 are kept as they are.
    const Case cases[] = {
        {"null", std::nullopt, {}},
        {"empty text", QString(), {}},
        {"not JSON", QStringLiteral("[{\"hour\":6,\"title\":\"a\"},"), {}},
        {"an object", QStringLiteral(R"({"hour":8,"title":"Correr"})"), {}},
        {"third element a number", QStringLiteral(R"([{"hour":6,"title":"a"},{"hour":7,"title":"b"},5,{"hour":9,"title":"c"}])"),
         {{6, "a"}, {7, "b"}}},
        {"hour as text", QStringLiteral(R"([{"hour":6,"title":"a"},{"hour":"7","title":"b"},{"hour":8,"title":"c"}])"),
         {{6, "a"}}},
        {"hour with a fraction", QStringLiteral(R"([{"hour":6,"title":"a"},{"hour":7.0,"title":"b"}])"), {{6, "a"}}},
        {"title a number", QStringLiteral(R"([{"hour":6,"title":1},{"hour":7,"title":"b"}])"), {}},
        {"absent and null members skip the element",
         QStringLiteral(R"([{"hour":6},{"title":"x"},{"hour":null,"title":"y"},{"hour":7,"title":null},{"hour":8,"title":"z"}])"),
         {{8, "z"}}},
        {"repeated hour keeps its first place",
         QStringLiteral(R"([{"hour":8,"title":"a"},{"hour":9,"title":"b"},{"hour":8,"title":"c"}])"), {{8, "c"}, {9, "b"}}},
        {"hours outside the page", QStringLiteral(R"([{"hour":23,"title":"tarde"},{"hour":-1,"title":"antes"}])"),
         {{23, "tarde"}, {-1, "antes"}}},
    };
    // Streaming c.name names the failing case, since every case shares one test.
    for (const Case& c : cases) {
        EXPECT_EQ(listed(DailyCalendarScreenState::parseBlocks(c.text)), c.expected) << c.name;
    }
}

// A column of many blocks, each hour retitled later on: every block keeps its first place and
// takes its last title.
TEST(DailyTimeBlocks, AColumnOfManyBlocksReadsWhole)
{
    // The text holds 2n elements. Element i has hour n-1-i%n and title t<i>, so the first pass
    // lays hours 19999 down to 0 and the second pass retitles every hour. For k=0, hour 19999 is
    // first seen at i=0 and retitled at i=n, so it ends with title t20000, which is t(n+k).
    const int n = 20'000;
    QString text = QStringLiteral("[");
    for (int i = 0; i < 2 * n; ++i) {
        // Only element 0 gets an empty prefix, so no leading comma appears. Each chained arg fills
        // the lowest remaining marker, %1 then %2 then %3.
        text += QStringLiteral(R"(%1{"hour":%2,"title":"t%3"})").arg(i ? QStringLiteral(",") : QString()).arg(n - 1 - i % n).arg(i);
    }
    text += QLatin1Char(']');
    const DailyTimeBlocks blocks = DailyTimeBlocks::parse(text);
    // The 2n elements merge to n blocks because every hour appears twice.
    ASSERT_EQ(blocks.size(), n);
    // The checks sample both ends and the middle instead of all 20000 blocks.
    for (int k : {0, 1, n / 2, n - 1}) {
        EXPECT_EQ(blocks.blocks()[std::size_t(k)].hour, n - 1 - k);
        EXPECT_EQ(blocks.blocks()[std::size_t(k)].title, QStringLiteral("t%1").arg(n + k));
    }
}

// set on an existing hour changes only its title, and remove on an absent hour does nothing. A
// hour that is removed and set again goes to the end, which is why 9 follows 7 in the output.
TEST(DailyTimeBlocks, WritesCompactInMapOrderWithOnlyTheNeededEscapes)
{
    DailyTimeBlocks blocks;
    blocks.set(9, QStringLiteral("Leer"));
    blocks.set(7, QStringLiteral("Correr"));
    blocks.set(9, QStringLiteral("Leer \"Rayuela\""));  // retitled in place
    EXPECT_EQ(listed(blocks), (Blocks{{9, "Leer \"Rayuela\""}, {7, "Correr"}}));

    blocks.remove(9);
    blocks.remove(12);  // none there
    blocks.set(9, QStringLiteral("a\\b\nc\tñ ☕"));  // put back: appended
    // The output is compact, with no spaces between tokens. Backslash, newline and tab appear as
    // JSON escapes, while ñ and ☕ stay as raw characters.
    EXPECT_EQ(blocks.toJson().dump(), R"([{"hour":7,"title":"Correr"},{"hour":9,"title":"a\\b\nc\tñ ☕"}])");

    // What is read is written back as it was.
    const QString stored = QStringLiteral(R"([{"hour":23,"title":"x"},{"hour":6,"title":"\"y\""}])");
    // A round trip keeps the stored order (23 before 6), the out-of-range hour and the escaped
    // quotes byte for byte.
    EXPECT_EQ(QString::fromStdString(DailyTimeBlocks::parse(stored).toJson().dump()), stored);
    EXPECT_EQ(DailyTimeBlocks().toJson().dump(), "[]");
}

TEST(DailyCalendarScreenState, FixedTablesAndFigures)
{
    // The argument is an index counted from 06:00, as the trailing comments show. Index 5 repeats
    // index 0's colour and index 16 repeats index 1's.
    EXPECT_EQ(DailyCalendarScreenState::barColor(0), AppColors::blush);     // 06:00
    EXPECT_EQ(DailyCalendarScreenState::barColor(1), AppColors::lavender);  // 07:00
    EXPECT_EQ(DailyCalendarScreenState::barColor(4), AppColors::butter);    // 10:00
    EXPECT_EQ(DailyCalendarScreenState::barColor(5), AppColors::blush);     // 11:00
    EXPECT_EQ(DailyCalendarScreenState::barColor(16), AppColors::lavender); // 22:00

    // Hours are zero-padded to two digits and shown with ":00".
    EXPECT_EQ(DailyCalendarScreenState::hourText(6), "06:00");
    EXPECT_EQ(DailyCalendarScreenState::hourText(22), "22:00");
    // 18 June 2025 is a Wednesday and 22 June a Sunday, so the heading is the Spanish weekday name
    // followed by the day of the month.
    EXPECT_EQ(DailyCalendarScreenState::headingTitle(QDate(2025, 6, 18)), "Miércoles 18");
    EXPECT_EQ(DailyCalendarScreenState::headingTitle(QDate(2025, 6, 22)), "Domingo 22");
    // With the flag set, the line names the cycle from the last argument after the month
    // abbreviation. With it unset, the month is followed by a year and no cycle appears.
    EXPECT_EQ(DailyCalendarScreenState::headingSubtitle(QDate(2025, 1, 5), 2025, true, 2), "ENE · Ciclo 2 · timeboxing");
    EXPECT_EQ(DailyCalendarScreenState::headingSubtitle(QDate(2025, 12, 5), 2025, false, 2025), "DIC 2025 · timeboxing");

    // Progress grows from 0 and is capped at 1.0, which is already reached at 17 blocks. 20 blocks
    // also gives 1.0.
    EXPECT_DOUBLE_EQ(DailyCalendarScreenState::jarProgress(0), 0.0);
    EXPECT_DOUBLE_EQ(DailyCalendarScreenState::jarProgress(17), 1.0);
    EXPECT_DOUBLE_EQ(DailyCalendarScreenState::jarProgress(20), 1.0);
    // The line shows the block count and the glasses out of a fixed 8, whatever the count.
    EXPECT_EQ(DailyCalendarScreenState::jarLine(0, 0), "0 bloques · 0/8 vasos");
    EXPECT_EQ(DailyCalendarScreenState::jarLine(20, 3), "20 bloques · 3/8 vasos");
}

}  // namespace
}  // namespace plenora::test
