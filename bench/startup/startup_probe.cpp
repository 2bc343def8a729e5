// Starts the real program and, as its floor, an empty Qt Widgets window of the same size
// (startup_empty_window), in pairs, N pairs (10 by default), and measures for each run the
// time from the process start to the line both write after their window's first paint on
// screen ("plenora: first paint on screen"), and the child's peak resident memory (ru_maxrss).
// The program starts as the stored guest, on its home page: each run gets a home folder whose
// preferences say "guest" and whose Documents folder holds the guest's database, made by one
// run before the timed ones. Prints every pair, the medians and their ratio, and beside them the
// processor time of all the child's threads and its page faults up to that line: on a busy
// machine the wall time varies with the load, these much less.
//
// Runs on the display of DISPLAY (for the figures: xvfb-run -s "-screen 0 1280x720x24", inside
// dbus-run-session as scripts/bench does: a desktop session has a session bus, and without one
// the bus library of each program forks to start one), else on the offscreen platform.
//
// The X server is kept up for the whole run, as on a desktop, where a window manager or a panel
// is always connected: the probe holds a connection of its own to the display meanwhile, idle.
// Without any other client an X server resets each time its last client leaves, and the next
// program to connect pays for that reset (tens of milliseconds, both programs alike), which says
// more about the set-up than about either program. --server-resets leaves the probe's connection
// out: each program is then the server's only client, as under a bare xvfb-run.
//
// With --marks each program writes the marks of its start-up's steps (engine/startup_marks.h) and
// the probe prints, per program, the median processor time of each step: the main thread's and
// the whole process's.
//
// With --baseline B a third program (another build of plenora, as it was before a change) runs
// in every round too, its place before or after the program taking turns, and is reported the
// same way: the two builds then meet the same load of the machine.
//
//   startup_probe [--program P] [--empty E] [--baseline B] [--runs N] [--keep-home] [--server-resets] [--marks]
#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kFirstPaintLine = "plenora: first paint on screen";
constexpr auto kBound = std::chrono::seconds(30);

struct Sample {
    double milliseconds;
    double peakMegabytes;
    double cpuMilliseconds;  // of all the child's threads, up to the first paint
    double faults;           // minor page faults of the child, up to the first paint
    // The start-up's marks in the order written (--marks): name, then the processor ms of the
    // thread that wrote it and of the process so far, and the wall ms since the process started.
    struct Mark {
        std::string name;
        double thread;
        double process;
        double wall;
    };
    std::vector<Mark> marks;
};

bool markSteps = false;

// The marks in what a program wrote: "plenora: mark <name> <thread ms> <process ms> <monotonic
// ms>" lines, their wall time counted from `started` (the same clock).
std::vector<Sample::Mark> marksIn(const std::string& text, double started)
{
    std::vector<Sample::Mark> marks;
    std::istringstream lines(text);
    std::string line;
    const std::string prefix = "plenora: mark ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        // The name may hold spaces; the three numbers after it do not.
        size_t spaces[3];
        size_t at = line.size();
        bool whole = true;
        for (size_t& space : spaces) {
            space = at == 0 ? std::string::npos : line.rfind(' ', at - 1);
            if (space == std::string::npos || space < prefix.size()) {
                whole = false;
                break;
            }
            at = space;
        }
        if (!whole) {
            continue;
        }
        const std::string name = line.substr(prefix.size(), spaces[2] - prefix.size());
        const bool seen =
            std::any_of(marks.begin(), marks.end(), [&](const Sample::Mark& m) { return m.name == name; });
        if (!seen) {
            marks.push_back({name, std::atof(line.c_str() + spaces[2] + 1), std::atof(line.c_str() + spaces[1] + 1),
                             std::atof(line.c_str() + spaces[0] + 1) - started});
        }
    }
    return marks;
}

// The processor time the threads of a process have had so far (from /proc/<pid>/task/*/schedstat).
double cpuMillisecondsOf(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) {
        return 0;
    }
    double total = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        double ns = 0;
        if (in >> ns) {
            total += ns / 1e6;
        }
    }
    ::closedir(dir);
    return total;
}

// The minor page faults of a process so far (field 10 of /proc/<pid>/stat).
double faultsOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 10 && fields >> field; ++i) {
    }
    return std::atof(field.c_str());
}

// A program named on the command line, as a path that still holds once the child has moved to
// "/" (a path that names nothing is kept as given, for the message when it fails to start).
std::string absolutePath(const char* path)
{
    char resolved[PATH_MAX];
    return ::realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

// An idle connection to the X display of DISPLAY, held until it is destroyed, through the X
// library loaded at run time (the probe itself draws nothing). Empty when there is no display.
class IdleDisplayClient {
public:
    IdleDisplayClient()
    {
        library_ = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library_) {
            return;
        }
        using Connect = void* (*)(const char*, int*);
        using HasError = int (*)(void*);
        const auto connect = reinterpret_cast<Connect>(::dlsym(library_, "xcb_connect"));
        const auto hasError = reinterpret_cast<HasError>(::dlsym(library_, "xcb_connection_has_error"));
        disconnect_ = reinterpret_cast<void (*)(void*)>(::dlsym(library_, "xcb_disconnect"));
        if (!connect || !hasError || !disconnect_) {
            return;
        }
        connection_ = connect(nullptr, nullptr);
        if (connection_ && hasError(connection_)) {
            disconnect_(connection_);
            connection_ = nullptr;
        }
    }
    ~IdleDisplayClient()
    {
        if (connection_) {
            disconnect_(connection_);
        }
        if (library_) {
            ::dlclose(library_);
        }
    }
    IdleDisplayClient(const IdleDisplayClient&) = delete;
    IdleDisplayClient& operator=(const IdleDisplayClient&) = delete;

    bool connected() const { return connection_ != nullptr; }

private:
    void* library_ = nullptr;
    void* connection_ = nullptr;
    void (*disconnect_)(void*) = nullptr;
};

std::optional<Sample> runOnce(const std::string& program, const std::string& home)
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
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        if (markSteps) {
            ::setenv("PLENORA_STARTUP_MARKS", "1", 1);
        }
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);

    std::string seen;
    std::optional<double> milliseconds;
    double cpu = 0;
    double faults = 0;
    while (!milliseconds && std::chrono::steady_clock::now() - start < kBound) {
        pollfd fd{pipeEnds[0], POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;  // the program ended without a paint
        }
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(kFirstPaintLine) != std::string::npos) {
            milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            cpu = cpuMillisecondsOf(child);
            faults = faultsOf(child);
        }
    }
    // A moment more, so that the memory read is that of the shown page, not of a half-built one.
    ::usleep(300 * 1000);
    ::kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    ::close(pipeEnds[0]);
    if (!milliseconds) {
        std::fprintf(stderr, "startup_probe: no first paint from %s; it wrote:\n%s\n", program.c_str(), seen.c_str());
        return std::nullopt;
    }
    const double started = std::chrono::duration<double, std::milli>(start.time_since_epoch()).count();
    return Sample{*milliseconds, static_cast<double>(usage.ru_maxrss) / 1024.0, cpu, faults, marksIn(seen, started)};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Per mark, in the order of the first run: the median over the runs of the processor time from
// the mark before it, of the main thread (the marks are all written on it) and of the process,
// and the wall time.
void printSteps(const char* who, const std::vector<std::vector<Sample::Mark>>& runs)
{
    if (runs.empty() || runs.front().empty()) {
        return;
    }
    std::printf("steps of %s, processor ms from the mark before (median of %zu runs): main thread | process | wall\n",
                who, runs.size());
    std::string before = "exec";
    double threadTotal = 0;
    double processTotal = 0;
    double wallTotal = 0;
    for (const Sample::Mark& mark : runs.front()) {
        std::vector<double> threadSteps, processSteps, wallSteps;
        for (const std::vector<Sample::Mark>& marks : runs) {
            double thread = 0, process = 0, wall = 0, lastThread = 0, lastProcess = 0, lastWall = 0;
            bool found = false;
            for (const Sample::Mark& m : marks) {
                if (m.name == mark.name) {
                    thread = m.thread;
                    process = m.process;
                    wall = m.wall;
                    found = true;
                    break;
                }
                lastThread = m.thread;
                lastProcess = m.process;
                lastWall = m.wall;
            }
            if (found) {
                threadSteps.push_back(thread - lastThread);
                processSteps.push_back(process - lastProcess);
                wallSteps.push_back(wall - lastWall);
            }
        }
        if (threadSteps.empty()) {
            continue;
        }
        std::printf("  %-16s -> %-16s %7.1f | %7.1f | %7.1f\n", before.c_str(), mark.name.c_str(), median(threadSteps),
                    median(processSteps), median(wallSteps));
        threadTotal += median(threadSteps);
        processTotal += median(processSteps);
        wallTotal += median(wallSteps);
        before = mark.name;
    }
    std::printf("  %-36s %7.1f | %7.1f | %7.1f\n", "sum of the medians", threadTotal, processTotal, wallTotal);
}

// A home folder whose preferences hold a stored guest session.
std::string makeGuestHome()
{
    char pattern[] = "/tmp/plenora-startup-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) {
        return {};
    }
    const std::string home = dir;
    for (const char* sub : {"/.local", "/.local/share", "/.local/share/com.plenora", "/.local/share/com.plenora/plenora",
                            "/Documents"}) {
        ::mkdir((home + sub).c_str(), 0700);
    }
    std::ofstream(home + "/.local/share/com.plenora/plenora/preferences.json") << "{\"auth_mode\":\"guest\"}\n";
    return home;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string program = PLENORA_PROGRAM;
    std::string empty = PLENORA_EMPTY_WINDOW;
    std::string baseline;
    int runs = 10;
    bool keepHome = false;
    bool serverResets = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
            program = absolutePath(argv[++i]);
        } else if (std::strcmp(argv[i], "--empty") == 0 && i + 1 < argc) {
            empty = absolutePath(argv[++i]);
        } else if (std::strcmp(argv[i], "--baseline") == 0 && i + 1 < argc) {
            baseline = absolutePath(argv[++i]);
        } else if (std::strcmp(argv[i], "--keep-home") == 0) {
            keepHome = true;
        } else if (std::strcmp(argv[i], "--server-resets") == 0) {
            serverResets = true;
        } else if (std::strcmp(argv[i], "--marks") == 0) {
            markSteps = true;
        }
    }
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool onX = std::getenv("DISPLAY") && (!platform || std::strcmp(platform, "xcb") == 0);
    std::optional<IdleDisplayClient> idle;
    if (onX && !serverResets) {
        idle.emplace();
        if (!idle->connected()) {
            std::fprintf(stderr, "startup_probe: no connection to the X display %s to keep its server up\n",
                         std::getenv("DISPLAY"));
            return 1;
        }
    }
    const char* setUp = !onX           ? "no X server"
                        : serverResets ? "X server reset between runs (each program its only client)"
                                       : "X server kept up (an idle client of the probe connected meanwhile)";
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string home = makeGuestHome();
    if (home.empty()) {
        std::fprintf(stderr, "startup_probe: no home folder could be made\n");
        return 1;
    }
    std::printf("program: %s\nempty window: %s\nplatform: %s\nset-up: %s\nsession bus: %s\nhome: %s\n",
                program.c_str(), empty.c_str(), platform ? platform : "(display)", setUp,
                bus && *bus ? bus : "none (each program's bus library may start one)", home.c_str());

    // The guest's first start makes the database; the timed runs open it as stored.
    if (!runOnce(program, home)) {
        return 1;
    }

    std::vector<double> times, peaks, emptyTimes, emptyPeaks, ratios, cpus, emptyCpus, faults, emptyFaults;
    std::vector<double> baseTimes, basePeaks, baseRatios, baseCpus, baseFaults;
    std::vector<std::vector<Sample::Mark>> marks, emptyMarks, baseMarks;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Sample> floor = runOnce(empty, home);
        std::optional<Sample> base;
        if (!baseline.empty() && i % 2 == 0 && !(base = runOnce(baseline, home))) {
            return 1;
        }
        const std::optional<Sample> sample = runOnce(program, home);
        if (!baseline.empty() && i % 2 == 1 && !(base = runOnce(baseline, home))) {
            return 1;
        }
        if (!floor || !sample) {
            return 1;
        }
        if (base) {
            std::printf("pair %2d: baseline %7.1f ms (cpu %6.1f ms, %5.0f faults), peak %5.1f MB | %.2fx\n", i + 1,
                        base->milliseconds, base->cpuMilliseconds, base->faults, base->peakMegabytes,
                        base->milliseconds / floor->milliseconds);
            baseTimes.push_back(base->milliseconds);
            basePeaks.push_back(base->peakMegabytes);
            baseRatios.push_back(base->milliseconds / floor->milliseconds);
            baseCpus.push_back(base->cpuMilliseconds);
            baseFaults.push_back(base->faults);
            baseMarks.push_back(base->marks);
        }
        std::printf("pair %2d: plenora %7.1f ms (cpu %6.1f ms, %5.0f faults), peak %5.1f MB | empty window %7.1f ms "
                    "(cpu %6.1f ms, %5.0f faults), peak %5.1f MB | %.2fx\n",
                    i + 1, sample->milliseconds, sample->cpuMilliseconds, sample->faults, sample->peakMegabytes,
                    floor->milliseconds, floor->cpuMilliseconds, floor->faults, floor->peakMegabytes,
                    sample->milliseconds / floor->milliseconds);
        marks.push_back(sample->marks);
        emptyMarks.push_back(floor->marks);
        cpus.push_back(sample->cpuMilliseconds);
        emptyCpus.push_back(floor->cpuMilliseconds);
        faults.push_back(sample->faults);
        emptyFaults.push_back(floor->faults);
        times.push_back(sample->milliseconds);
        peaks.push_back(sample->peakMegabytes);
        emptyTimes.push_back(floor->milliseconds);
        emptyPeaks.push_back(floor->peakMegabytes);
        ratios.push_back(sample->milliseconds / floor->milliseconds);
    }
    std::printf("median over %d pairs, to the first paint on screen: plenora %.1f ms (peak %.1f MB); empty window "
                "%.1f ms (peak %.1f MB); ratio of medians %.2fx, median of ratios %.2fx\n",
                runs, median(times), median(peaks), median(emptyTimes), median(emptyPeaks),
                median(times) / median(emptyTimes), median(ratios));
    std::printf("up to the first paint, median: plenora %.1f ms of processor time and %.0f page faults; empty window "
                "%.1f ms and %.0f page faults\n",
                median(cpus), median(faults), median(emptyCpus), median(emptyFaults));
    std::printf("ratios of medians, plenora to the empty window (%s): wall time %.2fx | processor time %.2fx | page "
                "faults %.2fx\n",
                setUp, median(times) / median(emptyTimes), median(cpus) / median(emptyCpus),
                median(faults) / median(emptyFaults));
    if (!baseTimes.empty()) {
        std::printf("baseline, median over %d rounds: %.1f ms (peak %.1f MB), ratio of medians %.2fx, median of ratios "
                    "%.2fx; %.1f ms of processor time and %.0f page faults\n",
                    runs, median(baseTimes), median(basePeaks), median(baseTimes) / median(emptyTimes),
                    median(baseRatios), median(baseCpus), median(baseFaults));
        std::printf("baseline's ratios of medians to the empty window: wall time %.2fx | processor time %.2fx | page "
                    "faults %.2fx\n",
                    median(baseTimes) / median(emptyTimes), median(baseCpus) / median(emptyCpus),
                    median(baseFaults) / median(emptyFaults));
    }
    if (markSteps) {
        printSteps("plenora", marks);
        printSteps("the baseline", baseMarks);
        printSteps("the empty window", emptyMarks);
    }
    if (!keepHome) {
        const std::string command = "rm -rf '" + home + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "startup_probe: %s left behind\n", home.c_str());
        }
    }
    return 0;
}
