// WideToUtf8: what reaches the app module of each command-line argument.

#include <string>

#include "runner_utils.h"
#include "test_harness.h"

namespace plenora::runner::test {

RUNNER_TEST(WideToUtf8ConvertsCutsAndRefuses)
{
    // 40,000 wide characters must come back as exactly 32,767 bytes, so long input is cut; a lone
    // surrogate, high or low, empties the whole result rather than converting part of it, and a
    // null pointer reads as empty.
    const std::wstring long_argument(40000, L'x');
    const struct {
        const char* name;
        const wchar_t* input;
        std::string expected;
    } rows[] = {
        {"none", nullptr, ""},
        {"empty", L"", ""},
        {"ascii", L"a", "a"},
        {"u umlaut", L"\u00FC", "\xC3\xBC"},
        {"pair", L"\U0001F600", "\xF0\x9F\x98\x80"},
        {"40,000 characters", long_argument.c_str(), std::string(32767, 'x')},
        {"lone high surrogate", L"a\xD800", ""},
        {"lone low surrogate", L"\xDC00z", ""},
    };
    for (const auto& row : rows) {
        Scope scope(row.name);
        CHECK_EQ(WideToUtf8(row.input), row.expected);
    }
}

} // namespace plenora::runner::test
