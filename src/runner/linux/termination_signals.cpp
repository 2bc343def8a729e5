/*
 * Turns termination signals into a callback on the UI thread through two socket pairs. The handler
 * writes a byte to the one a QSocketNotifier watches on the UI thread, which drains it and calls
 * the callback, and to the one a watchdog thread reads. The watchdog waits for the first signal,
 * then allows the grace period; without a stop byte by then it restores the default action and
 * raises the signal again. The descriptors and the last signal are file-level state shared by the
 * handler, both threads and the destructor, which restores default handlers, stops and joins the
 * watchdog, then closes every descriptor.
 */
#include "runner/linux/termination_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plenora::runner {

namespace {

int pipeEnds[2] = {-1, -1};   // to the UI thread
int watchEnds[2] = {-1, -1};  // to the watchdog
// Written by the handler and read by the watchdog only after the socket has woken it.
std::atomic<int> lastSignal{0};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Byte tags on the watchdog's socket: a signal arrived, or the watch must end.
constexpr char kSignalled = 1;
constexpr char kStop = 2;

void onSignal(int signal)
{
    // Only async-signal-safe work here; a full pipe already has a wake-up pending.
    lastSignal.store(signal, std::memory_order_relaxed);
    const char byte = kSignalled;
    // The handlers are installed only after the first socket pair exists, so this end is open
    // whenever this runs.
    [[maybe_unused]] ssize_t n = ::write(pipeEnds[1], &byte, 1);
    // The watchdog end stays -1 when its socket pair failed; then there is no watchdog and only
    // the UI thread is told.
    if (watchEnds[1] >= 0) {
        n = ::write(watchEnds[1], &byte, 1);
    }
}

// The next byte from fd, waiting at most timeout (none: for ever); 0 when none came.
char nextByte(int fd, int timeoutMs)
{
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A timeout or an error gives 0, which is neither kSignalled nor kStop.
        if (ready <= 0) {
            return 0;
        }
        char byte = 0;
        const ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // A read of 0 bytes means the other end closed.
        return n == 1 ? byte : kStop;  // a closed pipe stops the watch too
    }
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignalCall, std::chrono::milliseconds grace)
    : onSignal_(std::move(onSignalCall))
{
    // Non-blocking, so the handler's write never waits on a full buffer and the drain loop ends at
    // EAGAIN; if this fails nothing is installed and the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // Draining every byte folds several signals into one callback and keeps the notifier from
        // firing again for old bytes.
        while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
        }
        if (onSignal_) {
            onSignal_();
        }
    });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, watchEnds) == 0) {
        watchdog_ = std::thread([this, grace] { watch(grace); });
    }
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal elsewhere resume instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

void TerminationSignals::watch(std::chrono::milliseconds grace)
{
    // Only a signal starts the countdown; a stop from the destructor or a closed socket ends the
    // thread.
    if (nextByte(watchEnds[0], -1) != kSignalled) {
        return;
    }
    // The UI thread had its call; the program ends on its own unless that thread is stuck.
    if (nextByte(watchEnds[0], int(grace.count())) == kStop) {
        return;
    }
    const int signal = lastSignal.load(std::memory_order_relaxed);
    static const char line[] = "plenora: the window did not close in time after a signal; ending now\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line, sizeof line - 1);
    // With the default action restored the raise ends the process as the signal would; the _exit
    // after it gives, for SIGTERM (15), status 143.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    ::_exit(128 + signal);
}

TerminationSignals::~TerminationSignals()
{
    // Defaults first, so no late signal writes to sockets that are about to close.
    for (int signal : kSignals) {
        std::signal(signal, SIG_DFL);
    }
    if (watchdog_.joinable()) {
        // kStop ends the watchdog whether it waits for a first signal or is inside the grace
        // period.
        const char byte = kStop;
        [[maybe_unused]] const ssize_t n = ::write(watchEnds[1], &byte, 1);
        watchdog_.join();
    }
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    for (int* ends : {pipeEnds, watchEnds}) {
        for (int i = 0; i < 2; ++i) {
            if (ends[i] >= 0) {
                ::close(ends[i]);
                ends[i] = -1;
            }
        }
    }
}

}  // namespace plenora::runner
