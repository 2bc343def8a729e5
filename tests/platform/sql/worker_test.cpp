#include "platform/sql/worker.h"

#include "platform/system/failure.h"
#include "support/await.h"

#include <QCoroFuture>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace plenora::test {
namespace {

using platform::sql::Connection;
using platform::sql::Worker;

QCoro::Task<int> awaitInt(QFuture<int> f) { co_return co_await f; }

TEST(Worker, RunsJobsInOrderOnOneThreadOtherThanTheCaller)
{
    std::atomic<int> opened{0};
    Worker worker([&opened] {
        ++opened;
        return Connection::openInMemory();
    });
    std::vector<int> order;
    std::vector<Qt::HANDLE> threads;
    std::vector<QFuture<int>> futures;
    for (int i = 0; i < 50; ++i) {
        futures.push_back(worker.submit([i, &order, &threads](Connection&) {
            order.push_back(i);
            threads.push_back(QThread::currentThreadId());
            return i;
        }));
    }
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
    std::atomic<int> attempts{0};
    Worker worker([&attempts]() -> std::unique_ptr<Connection> {
        ++attempts;
        throw Failure(QStringLiteral("sin carpeta"));
    });
    auto first = worker.submit([](Connection&) { return 1; });
    auto second = worker.submit([](Connection&) { return 2; });
    EXPECT_THROW(await(awaitInt(first)), Failure);
    try {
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
    auto closed = worker.close();
    auto after = worker.submit([](Connection&) { return 2; });
    closed.waitForFinished();
    EXPECT_EQ(await(awaitInt(before)), 1);
    EXPECT_THROW(await(awaitInt(after)), Failure);
}

}  // namespace
}  // namespace plenora::test
