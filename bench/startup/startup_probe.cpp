// Starts the real program N times (10 by default) from the root folder, on the offscreen
// platform unless a display or a platform is set, and measures for each run the time from the
// process start to the host's first-frame line and the child's peak resident memory
// (ru_maxrss). Prints every run and the medians.
//
//   startup_probe [program] [--runs N]
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kFirstFrameLine = "plenora: first frame shown";
constexpr auto kBound = std::chrono::seconds(30);

struct Sample {
    double milliseconds;
    double peakMegabytes;
};

std::optional<Sample> runOnce(const std::string& program)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return std::nullopt;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        if (::chdir("/") != 0) {
            ::_exit(126);
        }
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);

    std::string seen;
    std::optional<double> milliseconds;
    while (!milliseconds && std::chrono::steady_clock::now() - start < kBound) {
        pollfd fd{pipeEnds[0], POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;  // the program ended without a frame
        }
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(kFirstFrameLine) != std::string::npos) {
            milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    ::kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    ::close(pipeEnds[0]);
    if (!milliseconds) {
        std::fprintf(stderr, "startup_probe: no first frame; the program wrote:\n%s\n", seen.c_str());
        return std::nullopt;
    }
    return Sample{*milliseconds, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string program = PLENORA_PROGRAM;
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            program = argv[i];
        }
    }
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("program: %s\nplatform: %s\n", program.c_str(), platform ? platform : "(display)");

    std::vector<double> times;
    std::vector<double> peaks;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Sample> sample = runOnce(program);
        if (!sample) {
            return 1;
        }
        std::printf("run %2d: %7.1f ms to first frame, peak %6.1f MB\n", i + 1, sample->milliseconds,
                    sample->peakMegabytes);
        times.push_back(sample->milliseconds);
        peaks.push_back(sample->peakMegabytes);
    }
    std::printf("median over %d runs: %.1f ms to first frame, peak memory %.1f MB\n", runs, median(times),
                median(peaks));
    return 0;
}
