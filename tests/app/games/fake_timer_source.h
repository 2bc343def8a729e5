/*
 * Drives the game timers in tests without real time. States start and stop timers through the
 * TimerSource interface, and the test moves the clock with advance() and reads running() to see
 * how many remain. Due times are absolute milliseconds on a clock that starts at 0, and ids count
 * up from 1 and are never reused.
 */
#pragma once

#include "features/habits/games/game_timers.h"

#include <chrono>
#include <functional>
#include <map>

namespace plenora::test {

// Timers on a clock that moves only when told: advance() runs every timer that falls due, in
// due order, and re-arms the periodic ones.
class FakeTimerSource : public TimerSource {
public:
    struct Shared {
        std::chrono::milliseconds now{0};
        int running = 0;
    };

    Id start(std::chrono::milliseconds interval, bool repeat, std::function<void()> fn) override
    {
        const Id id = next_++;
        timers_[id] = {now_ + interval, interval, repeat, std::move(fn)};
        return id;
    }
    void stop(Id id) override { timers_.erase(id); }

    void advance(std::chrono::milliseconds by)
    {
        const auto end = now_ + by;
        while (true) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                // The strict < means that among timers due at the same instant, the one first in
                // map order (the lowest id) runs first.
                if (it->second.at <= end && (due == timers_.end() || it->second.at < due->second.at)) {
                    due = it;
                }
            }
            if (due == timers_.end()) {
                break;
            }
            // The clock stands at the due time while fn runs, so a timer that fn starts is due
            // relative to that moment. The scan then repeats, so it also fires if it lands within
            // this advance.
            now_ = due->second.at;
            const Id id = due->first;
            std::function<void()> fn = due->second.fn;
            // The entry is re-armed or erased before fn is called, so fn may stop or restart its
            // own id. fn was copied out first for that reason. With a 700 ms repeating timer,
            // advance(1500ms) fires it at 700 and 1400 and leaves it due at 2100.
            if (due->second.repeat) {
                due->second.at += due->second.interval;
            } else {
                timers_.erase(due);
            }
            fn();
            (void)id;
        }
        // The clock always ends at now_ + by, even when the last timer fired earlier.
        now_ = end;
    }
    int running() const { return int(timers_.size()); }
    std::chrono::milliseconds now() const { return now_; }

private:
    struct Timer {
        std::chrono::milliseconds at;
        std::chrono::milliseconds interval;
        bool repeat;
        std::function<void()> fn;
    };
    std::map<Id, Timer> timers_;
    Id next_ = 1;
    std::chrono::milliseconds now_{0};
};

}  // namespace plenora::test
