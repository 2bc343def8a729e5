#pragma once
// A small test harness for the Windows side (GoogleTest is not packaged for mingw-w64). Each
// case prints one line; the run ends with "N passed, M failed" and exits non-zero on a failure.
//
//   RUNNER_TEST(SomeBehaviour) { CHECK(...); CHECK_EQ(actual, expected); REQUIRE(...); }
//
// CHECK records a failure and goes on; REQUIRE also ends the case.

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace plenora::runner::test {

struct Case {
    const char* name;
    void (*body)();
};

std::vector<Case>& Cases();

struct Registration {
    Registration(const char* name, void (*body)()) { Cases().push_back({name, body}); }
};

// Thrown by REQUIRE to end the current case.
struct CaseAborted {};

void Fail(const char* file, int line, const std::string& what);

// Adds a note that failure messages of the current case carry (e.g. the row of a table).
class Scope {
public:
    explicit Scope(std::string note);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

template <typename T>
std::string Show(const T& value)
{
    std::ostringstream out;
    if constexpr (std::is_same_v<T, std::string>) {
        out << '"' << value << '"';
    } else if constexpr (requires { value.begin(); value.end(); }) {
        out << '{';
        const char* separator = "";
        for (const auto& item : value) {
            out << separator << Show(item);
            separator = ", ";
        }
        out << '}';
    } else if constexpr (std::is_same_v<T, bool>) {
        out << (value ? "true" : "false");
    } else {
        out << value;
    }
    return out.str();
}

} // namespace plenora::runner::test

#define RUNNER_TEST(name)                                                                                       \
    static void name();                                                                                         \
    static const ::plenora::runner::test::Registration name##_registration(#name, &name);                      \
    static void name()

#define CHECK(condition)                                                                                        \
    do {                                                                                                        \
        if (!(condition))                                                                                       \
            ::plenora::runner::test::Fail(__FILE__, __LINE__, #condition);                                      \
    } while (0)

#define REQUIRE(condition)                                                                                      \
    do {                                                                                                        \
        if (!(condition)) {                                                                                     \
            ::plenora::runner::test::Fail(__FILE__, __LINE__, "required: " #condition);                         \
            throw ::plenora::runner::test::CaseAborted{};                                                       \
        }                                                                                                       \
    } while (0)

#define CHECK_EQ(actual, expected)                                                                              \
    do {                                                                                                        \
        const auto& actual_value = (actual);                                                                    \
        const auto& expected_value = (expected);                                                                \
        if (!(actual_value == expected_value))                                                                  \
            ::plenora::runner::test::Fail(__FILE__, __LINE__,                                                   \
                                          std::string(#actual " == " #expected ": got ") +                      \
                                              ::plenora::runner::test::Show(actual_value) + ", expected " +     \
                                              ::plenora::runner::test::Show(expected_value));                   \
    } while (0)
