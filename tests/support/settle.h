#pragma once
// Lets the work already queued run to its end, without waiting for time to pass: in place of a
// fixed wait that stands for "let it happen". A timer that is set to fire later (a debounce, an
// animation, a time-out) or a peer on a socket is not waited for: wait for what it does instead
// (waitUntil).

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace plenora::test {

// A settle that still finds work after this many rounds fails: something keeps queueing more.
inline constexpr int kSettleMostRounds = 1000;

namespace detail {

// Counts the queued work delivered on this thread while it lives: queued calls and signals
// (a resumed coroutine, a zero timer, a signal from another thread) and finished futures.
class QueuedWork : public QObject {
public:
    QueuedWork() { QCoreApplication::instance()->installEventFilter(this); }
    ~QueuedWork() override { QCoreApplication::instance()->removeEventFilter(this); }
    int delivered = 0;
    const QObject* own = nullptr;  // the settle's own watcher, not counted

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MetaCall || type == QEvent::FutureCallOut) && watched != own) {
            ++delivered;
        }
        return false;
    }
};

// Runs the event loop until the future has finished or the bound has passed.
inline bool waitFor(const QFuture<bool>& future, std::chrono::milliseconds bound, QueuedWork& work)
{
    if (future.isFinished()) {
        return true;
    }
    QEventLoop loop;
    QFutureWatcher<bool> watcher;
    work.own = &watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(bound);
    loop.exec();
    work.own = nullptr;
    return future.isFinished();
}

}  // namespace detail

// Delivers what is queued to this thread, and what that queues in turn, round after round,
// until a round finds nothing more.
inline void settle()
{
    detail::QueuedWork work;
    for (int round = 0; round < kSettleMostRounds; ++round) {
        work.delivered = 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (work.delivered == 0) {
            return;
        }
    }
    ADD_FAILURE() << "settle: work was still being queued after " << kSettleMostRounds << " rounds";
}

// The same with a database worker: each round also waits until the worker has run every job it
// held when the round began (its jobs run in order, so an empty job queued now ends after them).
// It ends when a round finds nothing more on either side: a write, the live lists it wakes and
// what they start in turn are then over. The worker must not be held (see WorkerHold; use
// settle() then): a round that waits for it longer than the bound fails the test.
template <typename Database>
void settle(Database& db, std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    detail::QueuedWork work;
    for (int round = 0; round < kSettleMostRounds; ++round) {
        work.delivered = 0;
        if (!detail::waitFor(db.onWorker([](auto&) { return true; }), bound, work)) {
            ADD_FAILURE() << "settle: the database worker did not come to the end of its jobs within " << bound.count()
                          << " ms";
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (work.delivered == 0) {
            return;
        }
    }
    ADD_FAILURE() << "settle: work was still being queued after " << kSettleMostRounds << " rounds";
}

}  // namespace plenora::test
