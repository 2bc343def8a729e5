#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace plenora::runner {

// Turns SIGTERM, SIGINT and SIGHUP (a session that ends, Ctrl+C in a terminal) into a call on the
// UI thread, so that the program closes its window as the user would instead of dying mid-write.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace plenora::runner
