#pragma once
// Marks of the start-up's steps for the start-up probe (bench/startup, --marks): with
// PLENORA_STARTUP_MARKS set in the environment, each mark writes one line to the standard error,
//   plenora: mark <name> <processor ms of this thread> <processor ms of the process> <monotonic ms>
// so that the probe can say what each step of the first screen costs. Without it a mark only
// reads the environment once. Header-only: the host, the engine, the app module and the probe's
// empty window each mark their own steps.
#include <cstdio>
#include <cstdlib>

#if !defined(_WIN32)
#include <ctime>
#endif

namespace plenora::lumen {

inline void startupMark(const char* name)
{
#if !defined(_WIN32)
    static const bool on = std::getenv("PLENORA_STARTUP_MARKS") != nullptr;
    if (!on) {
        return;
    }
    const auto ms = [](clockid_t clock) {
        timespec t{};
        ::clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    std::fprintf(stderr, "plenora: mark %s %.2f %.2f %.2f\n", name, ms(CLOCK_THREAD_CPUTIME_ID),
                 ms(CLOCK_PROCESS_CPUTIME_ID), ms(CLOCK_MONOTONIC));
    std::fflush(stderr);
#else
    (void)name;
#endif
}

}  // namespace plenora::lumen
