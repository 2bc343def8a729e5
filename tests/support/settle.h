#pragma once
// Lets the work already queued run to its end, without waiting for time to pass: in place of a
// fixed wait that stands for "let it happen". A timer that is set to fire later (a debounce, an
// animation, a time-out) is not waited for: wait for what it does instead (waitUntil).

#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace plenora::test {

// How many times settle() goes round: each round finishes a hop of a chain (a write, the live
// lists it wakes, what they start in turn), so that a tap's whole chain is over after them.
inline constexpr int kSettleRounds = 5;

// Delivers what was posted to this thread (queued signals, resumed coroutines, zero timers) and
// what those post in turn, round after round.
inline void settle(int rounds = kSettleRounds)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The same, with a database worker: each round also waits until every job the worker held when
// the round began has run (its jobs run in order, so an empty job queued now ends after them)
// and delivers what they posted back. The worker must not be held (see WorkerHold): a round that
// waits longer than the bound fails the test.
template <typename Database>
void settle(Database& db, int rounds = kSettleRounds, std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    for (int i = 0; i < rounds; ++i) {
        const QFuture<bool> probe = db.onWorker([](auto&) { return true; });
        if (!probe.isFinished()) {
            QEventLoop loop;
            QFutureWatcher<bool> watcher;
            QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
            watcher.setFuture(probe);
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            timer.start(bound);
            loop.exec();
        }
        if (!probe.isFinished()) {
            ADD_FAILURE() << "settle: the database worker did not come to the end of its jobs within " << bound.count()
                          << " ms";
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace plenora::test
