/*
 * Feeds each text to the form parser and to the cell parser and compares both results with the
 * expected value, where nullopt means the text is rejected.
 */
#include "features/budget/amount_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace plenora {
namespace {

struct AmountCase {
    const char* text;
    std::optional<double> form;  // parseAmountText
    std::optional<double> cell;  // parseMoneyCellText
};

TEST(AmountText, FormsAndCellsReadOnlyPlainFiniteNumbers)
{
    // The two parsers agree on every case except a decimal comma, which only the cell parser
    // accepts ("12,5" gives 12.5). Both reject thousands separators, several dots, trailing
    // letters, infinities, NaN, hexadecimal and values such as 1e400 that overflow a double.
    const AmountCase cases[] = {
        {"1500", 1500, 1500},
        {" 12.5 ", 12.5, 12.5},
        {"12,5", std::nullopt, 12.5},
        {"45,5", std::nullopt, 45.5},
        {"-3", -3, -3},
        {"+2.", 2, 2},
        {".25", 0.25, 0.25},
        {"1e3", 1000, 1000},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1,234.50", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"-Infinity", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseAmountText(QString::fromUtf8(c.text)), c.form);
        EXPECT_EQ(parseMoneyCellText(QString::fromUtf8(c.text)), c.cell);
    }
}

}  // namespace
}  // namespace plenora
