#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace plenora {

// The short timers of a game page: one-shot delays and periodic ticks on the UI thread. A game
// state owns its source, so every timer stops when the state (and with it the page) is gone.
class TimerSource {
public:
    using Id = std::uint64_t;
    virtual ~TimerSource() = default;

    // Calls fn after `interval` (and every `interval` after that when repeating) until stopped.
    virtual Id start(std::chrono::milliseconds interval, bool repeat, std::function<void()> fn) = 0;
    // Stops a timer; an unknown or finished one is ignored.
    virtual void stop(Id id) = 0;

    Id after(std::chrono::milliseconds delay, std::function<void()> fn) { return start(delay, false, std::move(fn)); }
    Id every(std::chrono::milliseconds interval, std::function<void()> fn) { return start(interval, true, std::move(fn)); }
};

// Timers of the event loop; they die with this object.
class QtTimerSource : public QObject, public TimerSource {
public:
    QtTimerSource();
    ~QtTimerSource() override;

    Id start(std::chrono::milliseconds interval, bool repeat, std::function<void()> fn) override;
    void stop(Id id) override;
    int running() const { return int(timers_.size()); }

private:
    std::map<Id, QTimer*> timers_;
    Id next_ = 1;
};

}  // namespace plenora
