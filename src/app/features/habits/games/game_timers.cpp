/*
 * Runs game timers as QTimer children of the source, kept in a map by id. Stopping a timer, or a
 * one-shot timer firing, removes its entry and schedules the QTimer for deletion. The destructor
 * stops and deletes whatever timers remain.
 */
#include "features/habits/games/game_timers.h"

#include <QTimer>

namespace plenora {

QtTimerSource::QtTimerSource() = default;

QtTimerSource::~QtTimerSource()
{
    for (auto& [id, timer] : timers_) {
        timer->stop();
        delete timer;
    }
}

TimerSource::Id QtTimerSource::start(std::chrono::milliseconds interval, bool repeat, std::function<void()> fn)
{
    // Ids start at 1 and are never reused within one source.
    const Id id = next_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(!repeat);
    timer->setInterval(interval);
    timers_[id] = timer;
    connect(timer, &QTimer::timeout, this, [this, id, repeat, fn = std::move(fn)] {
        if (!repeat) {
            // Gone before the call, so the callback may start new timers freely.
            if (auto it = timers_.find(id); it != timers_.end()) {
                // The timer is deleted later, not at once, because this code runs inside that
                // timer's own timeout signal.
                it->second->deleteLater();
                timers_.erase(it);
            }
        }
        fn();
    });
    timer->start();
    return id;
}

void QtTimerSource::stop(Id id)
{
    if (auto it = timers_.find(id); it != timers_.end()) {
        it->second->stop();
        it->second->deleteLater();
        timers_.erase(it);
    }
}

}  // namespace plenora
