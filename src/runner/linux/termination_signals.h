#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class QSocketNotifier;

namespace plenora::runner {

// Turns SIGTERM, SIGINT and SIGHUP (a session that ends, Ctrl+C in a terminal) into a call on the
// UI thread, so that the program closes its window as the user would instead of dying mid-write.
// A UI thread too busy to take the call within the grace period does not hold the program: a
// thread of its own then ends the process as the signal would have (the database's writes are
// transactions, so nothing committed is lost).
class TerminationSignals : public QObject {
public:
    static constexpr std::chrono::milliseconds kGrace{3000};

    explicit TerminationSignals(std::function<void()> onSignal, std::chrono::milliseconds grace = kGrace);
    ~TerminationSignals() override;

private:
    void watch(std::chrono::milliseconds grace);

    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::thread watchdog_;
};

}  // namespace plenora::runner
