/*
 * Checks how the runner turns command-line arguments into strings. ArgumentToUtf8 passes valid
 * UTF-8 through, gives an empty string for any malformed sequence, and cuts long input without
 * splitting a character. CollectArguments applies it to each argument after the program name.
 */
#include "runner/linux/runner_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plenora::runner::ArgumentToUtf8;

struct ArgumentCase {
    const char* name;
    std::string input;
    std::string expected;
};

// Lets the suite print only the case name, so a failure does not dump a 40000-character input.
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class ArgumentConversion : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentConversion, GivesUtf8OrEmpty)
{
    EXPECT_EQ(ArgumentToUtf8(GetParam().input.c_str()), GetParam().expected);
}

const std::string kEmoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units

// The cut counts UTF-16 units, not bytes. With 32765 'x' plus the emoji (two units) the total is
// 32767 units, so it fits although it is 32769 bytes. With 32766 'x' it would be 32768 units, so
// the whole emoji is dropped.
INSTANTIATE_TEST_SUITE_P(
    Runner, ArgumentConversion,
    ::testing::Values(ArgumentCase{"Ascii", "a", "a"}, ArgumentCase{"TwoByteLetter", "\xC3\xBC", "\xC3\xBC"},
                      ArgumentCase{"Empty", "", ""}, ArgumentCase{"InvalidByte", "ab\xFF", ""},
                      ArgumentCase{"TruncatedSequence", "\xC3", ""},
                      ArgumentCase{"Overlong", "\xC0\xAF", ""},
                      ArgumentCase{"Surrogate", "\xED\xA0\x80", ""},
                      ArgumentCase{"LongIsCut", std::string(40000, 'x'), std::string(32767, 'x')},
                      ArgumentCase{"CutNeverSplitsACharacter", std::string(32766, 'x') + kEmoji,
                                   std::string(32766, 'x')},
                      ArgumentCase{"FitsExactly", std::string(32765, 'x') + kEmoji, std::string(32765, 'x') + kEmoji}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Runner, CollectsEveryArgumentAfterTheProgramName)
{
    char program[] = "/opt/plenora/plenora";
    char a[] = "a";
    char u[] = "\xC3\xBC";
    char bad[] = "\xFF";
    char* argv[] = {program, a, u, bad, nullptr};
    // The malformed argument keeps its place as an empty string, so three arguments give three
    // entries. An argc of 1 leaves only the program name, which gives an empty list.
    EXPECT_EQ(plenora::runner::CollectArguments(4, argv), (std::vector<std::string>{"a", "\xC3\xBC", ""}));
    EXPECT_TRUE(plenora::runner::CollectArguments(1, argv).empty());
}

}  // namespace
