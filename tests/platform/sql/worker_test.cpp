/*
 * Tests a Worker, which opens its connection through the factory it is given and runs jobs one at
 * a time, in the order they were submitted, on a thread of its own. submit returns a QFuture,
 * which the tests drive through awaitInt and the await helper. call returns a WorkerCall that a
 * coroutine awaits directly; awaitCall records the thread that coroutine resumes on. Failures
 * arrive as Failure: an opening failure is kept and given to the jobs queued after it, a job's own
 * throw fails only that job, and close lets queued jobs finish but refuses later ones.
 */
#include "platform/sql/worker.h"

#include "platform/system/failure.h"
#include "support/await.h"

#include <QCoroFuture>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <vector>

namespace plenora::test {
namespace {

using platform::sql::Connection;
using platform::sql::Worker;

// Wraps a future in a coroutine so that await can drive it; the tests expect a failed future's
// exception to come out of this co_await.
QCoro::Task<int> awaitInt(QFuture<int> f) { co_return co_await f; }

// Awaits a call and notes the thread the coroutine went on on.
QCoro::Task<int> awaitCall(platform::sql::WorkerCall<int> call, Qt::HANDLE* resumedOn)
{
    const int value = co_await call;
    *resumedOn = QThread::currentThreadId();
    co_return value;
}

TEST(Worker, RunsJobsInOrderOnOneThreadOtherThanTheCaller)
{
    // Counts factory calls; the check at the end expects exactly 1 for all 50 jobs, so the
    // connection is opened once and kept.
    std::atomic<int> opened{0};
    Worker worker([&opened] {
        ++opened;
        return Connection::openInMemory();
    });
    std::vector<int> order;
    std::vector<Qt::HANDLE> threads;
    std::vector<QFuture<int>> futures;
    for (int i = 0; i < 50; ++i) {
        // The job writes to plain vectors from the worker thread; the test reads them only after
        // every future has finished.
        futures.push_back(worker.submit([i, &order, &threads](Connection&) {
            order.push_back(i);
            threads.push_back(QThread::currentThreadId());
            return i;
        }));
    }
    // Because jobs run in order, getting 49 back already implies the earlier jobs ran; the
    // waitForFinished loop still makes sure each one is done before the vectors are read.
    EXPECT_EQ(await(awaitInt(futures.back())), 49);
    for (auto& f : futures) {
        f.waitForFinished();
    }
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(order[size_t(i)], i);
        EXPECT_EQ(threads[size_t(i)], threads[0]);
    }
    EXPECT_NE(threads[0], QThread::currentThreadId());
    EXPECT_EQ(opened.load(), 1);
}

TEST(Worker, AFailedOpeningIsRememberedAndNotTriedAgain)
{
    // Stays at 1 after both jobs fail, which shows the failed opening was kept rather than tried
    // again for the second job.
    std::atomic<int> attempts{0};
    Worker worker([&attempts]() -> std::unique_ptr<Connection> {
        ++attempts;
        throw Failure(QStringLiteral("sin carpeta"));
    });
    auto first = worker.submit([](Connection&) { return 1; });
    auto second = worker.submit([](Connection&) { return 2; });
    EXPECT_THROW(await(awaitInt(first)), Failure);
    try {
        // The second job must fail with the opening's own message and must not run.
        await(awaitInt(second));
        FAIL() << "the second job ran";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), QStringLiteral("sin carpeta"));
    }
    EXPECT_EQ(attempts.load(), 1);
}

TEST(Worker, AJobsExceptionFailsOnlyThatJob)
{
    Worker worker([] { return Connection::openInMemory(); });
    auto bad = worker.submit([](Connection& c) {
        // Selecting from a table that does not exist makes execute throw Failure. The next job on
        // the same connection must still return 7.
        c.execute(QStringLiteral("SELECT * FROM missing_table"));
        return 0;
    });
    auto good = worker.submit([](Connection&) { return 7; });
    EXPECT_THROW(await(awaitInt(bad)), Failure);
    EXPECT_EQ(await(awaitInt(good)), 7);
}

TEST(Worker, CloseLetsQueuedJobsFinishAndRefusesLaterOnes)
{
    Worker worker([] { return Connection::openInMemory(); });
    auto before = worker.submit([](Connection&) { return 1; });
    // close comes after the first submit and before the second, so only the first job is accepted.
    auto closed = worker.close();
    auto after = worker.submit([](Connection&) { return 2; });
    closed.waitForFinished();
    EXPECT_EQ(await(awaitInt(before)), 1);
    EXPECT_THROW(await(awaitInt(after)), Failure);
}

// An awaited call gives its job's value, or its failure, to the coroutine on the coroutine's own
// thread: done before the await, or done on the worker while the coroutine waits.
TEST(Worker, AnAwaitedCallGivesItsJobsValueOrFailureOnTheAwaitingThread)
{
    // One scenario per row. opens false makes the factory throw, throws makes the job throw,
    // closed closes the worker before the call, and heldUntilAwaited puts a blocking job ahead so
    // the call is still pending when the coroutine awaits it.
    struct Case {
        const char* name;
        bool opens;
        bool throws;
        bool closed;
        bool heldUntilAwaited;
        QString failure;  // empty: the value comes
    };
    const QString closed = QStringLiteral("La base de datos está cerrada");
    const Case cases[] = {
        {"a value", true, false, false, false, {}},
        {"a value after the await", true, false, false, true, {}},
        {"the job's failure", true, true, false, false, QStringLiteral("roto")},
        {"the job's failure after the await", true, true, false, true, QStringLiteral("roto")},
        {"the opening's failure", false, false, false, true, QStringLiteral("sin carpeta")},
        {"a closed worker", true, false, true, false, closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Worker worker([&c]() -> std::unique_ptr<Connection> {
            if (!c.opens) {
                throw Failure(QStringLiteral("sin carpeta"));
            }
            return Connection::openInMemory();
        });
        // Starts with no permits. The held job blocks in acquire until the release below, which
        // comes after awaitCall has started and reached its co_await. If nothing is held, the
        // release only leaves an unused permit.
        QSemaphore gate;
        if (c.heldUntilAwaited) {
            (void)worker.submit([&gate](Connection&) {
                gate.acquire();
                return 0;
            });
        }
        if (c.closed) {
            worker.close().waitForFinished();
        }
        Qt::HANDLE ranOn = nullptr;
        auto call = worker.call([&c, &ranOn](Connection&) {
            ranOn = QThread::currentThreadId();
            if (c.throws) {
                throw Failure(QStringLiteral("roto"));
            }
            return 42;
        });
        Qt::HANDLE resumedOn = nullptr;
        auto task = awaitCall(std::move(call), &resumedOn);
        gate.release();
        try {
            // In the failing cases await throws, so the value checks are skipped and the catch
            // compares the message.
            EXPECT_EQ(await(std::move(task)), 42);
            EXPECT_TRUE(c.failure.isEmpty()) << "no failure came";
            EXPECT_NE(ranOn, QThread::currentThreadId());
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), c.failure);
        }
        // resumedOn is only set when the co_await returns, so on a failure it stays null and is
        // not checked.
        if (c.failure.isEmpty()) {
            EXPECT_EQ(resumedOn, QThread::currentThreadId());
        }
    }
}

// A call nobody awaits runs all the same, in its turn, and its result is let go.
TEST(Worker, ACallNotAwaitedStillRunsInItsTurn)
{
    Worker worker([] { return Connection::openInMemory(); });
    std::vector<int> order;
    (void)worker.call([&order](Connection&) {
        order.push_back(1);
        // The job returns a sizeable result that nobody awaits, so it has to be let go without an
        // awaiter. The order check shows the job still ran before the later one.
        return std::vector<int>(1000, 1);
    });
    auto last = worker.submit([&order](Connection&) {
        order.push_back(2);
        return 2;
    });
    EXPECT_EQ(await(awaitInt(last)), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The process may end while the worker still finishes a call that a coroutine of this thread
// waits for (a database kept to the end): the event it posts must find what takes it, after the
// thread's own objects are gone.
TEST(WorkerDeathTest, ACallFinishedAsTheProcessExitsTouchesNothingFreed)
{
    // Runs in a child process. The worker and the task are leaked on purpose, so the call is still
    // pending at exit. The atexit handler lets the call finish and then waits until the next job
    // signals that the call's completion was posted. The child must still exit with code 0. The
    // semaphores are statics constructed before std::atexit is called, so they outlive the
    // handler, and the captureless lambdas can reach them.
    EXPECT_EXIT(
        {
            static QSemaphore gate;
            static QSemaphore finished;
            auto* worker = new Worker([] { return Connection::openInMemory(); });  // never closed
            static Qt::HANDLE resumedOn = nullptr;
            new QCoro::Task<int>(awaitCall(worker->call([](Connection&) {
                gate.acquire();
                return 1;
            }),
                                           &resumedOn));
            (void)worker->submit([](Connection&) {
                finished.release();  // the call before it is done, its event posted
                return 0;
            });
            std::atexit([] {
                gate.release();
                finished.acquire();
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plenora::test
