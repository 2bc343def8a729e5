#include "test_harness.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "stand_in_control.h"

namespace plenora::runner::test {

namespace {

std::vector<std::string> g_failures;
std::vector<std::string> g_scopes;

} // namespace

std::vector<Case>& Cases()
{
    // A function-local static is built on first use, so it is ready whenever it is first called,
    // including from other files' static initialisers.
    static std::vector<Case> cases;
    return cases;
}

void Fail(const char* file, int line, const std::string& what)
{
    // Only the part after the last '/' is kept; a path without '/' is shown whole.
    const char* base = std::strrchr(file, '/');
    std::string message = std::string(base ? base + 1 : file) + ":" + std::to_string(line) + ": " + what;
    for (const std::string& scope : g_scopes)
        message += " [" + scope + "]";
    g_failures.push_back(message);
}

Scope::Scope(std::string note)
{
    g_scopes.push_back(std::move(note));
}

Scope::~Scope()
{
    g_scopes.pop_back();
}

} // namespace plenora::runner::test

// Runs every case, or those whose name contains one of the arguments.
int main(int argc, char** argv)
{
    using namespace plenora::runner::test;
    int passed = 0, failed = 0;
    for (const Case& c : Cases()) {
        bool chosen = argc < 2;
        for (int i = 1; i < argc && !chosen; ++i)
            chosen = std::strstr(c.name, argv[i]) != nullptr;
        if (!chosen)
            continue;
        g_failures.clear();
        g_scopes.clear();
        StandInReset();
        try {
            c.body();
        } catch (const CaseAborted&) {
        } catch (const std::exception& e) {
            g_failures.push_back(std::string("exception: ") + e.what());
        }
        if (g_failures.empty()) {
            ++passed;
            std::printf("ok %s\n", c.name);
        } else {
            ++failed;
            std::printf("FAILED %s\n", c.name);
            for (const std::string& failure : g_failures)
                std::printf("    %s\n", failure.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    // A run that selected no case also exits with 1.
    return failed == 0 && passed > 0 ? 0 : 1;
}
