/*
 * Tests four async helpers on the event loop. For the keyed serial queue, each caller is started
 * without being awaited, and waitUntil then runs the loop until every Outcome is done. A shared
 * Journal of start and end marks, with a count of steps running at once, shows how the queue
 * interleaved the steps. Deadlines are checked with tasks that sleep and then set flags, so the
 * work can be seen outliving its bound. The lifetime guard is judged by its tokens, and logFailure
 * by the captured log lines.
 */
#include "platform/async/deadline.h"
#include "platform/async/keyed_serial_queue.h"
#include "platform/async/lifetime_guard.h"
#include "platform/async/log_failure.h"
#include "platform/system/failure.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/settle.h"

#include <QCoroTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace plenora;
using namespace plenora::platform;
using namespace std::chrono_literals;

namespace {

// Shared by every step of a test: running counts steps between their start and end marks, and
// maxRunning keeps its peak, so a peak of 1 means no two steps overlapped.
struct Journal {
    std::vector<std::string> events;
    int running = 0;
    int maxRunning = 0;
};

// One operation: marks its start, yields to the event loop for a while (so others get a chance
// to interleave if the queue let them), marks its end; operation 13 fails.
QCoro::Task<int> step(Journal* j, std::string key, int n)
{
    j->events.push_back("start " + key + std::to_string(n));
    ++j->running;
    j->maxRunning = std::max(j->maxRunning, j->running);
    // The sleep is n % 3 ms, so steps 13 and 14 sleep 1 and 2 ms; uneven sleeps would let a later
    // step overtake if the queue allowed it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(n % 3));
    --j->running;
    j->events.push_back("end " + key + std::to_string(n));
    // The throw comes after the end mark, so the failing step's events stay paired and the queue
    // must still go on to step 14.
    if (n == 13) {
        throw Failure(QStringLiteral("paso 13"));
    }
    co_return n * 10;
}

struct Outcome {
    int value = -1;
    QString failure;
    bool done = false;
};

// Stores either the value or the failure message, then sets done in both cases, which is what the
// waits poll.
QCoro::Task<void> caller(KeyedSerialQueue<std::string>* q, Journal* j, std::string key, int n, Outcome* out)
{
    try {
        // The key is captured by value, so each step gets its own copy whenever the queue calls
        // the lambda.
        out->value = co_await q->run<int>(key, [j, key, n]() { return step(j, key, n); });
    } catch (const Failure& f) {
        out->failure = f.message();
    }
    out->done = true;
}

TEST(KeyedSerialQueueTest, FiftyCallersOnOneKeyRunInCallOrderAndFailuresStayWithTheirCaller)
{
    KeyedSerialQueue<std::string> q;
    Journal j;
    std::vector<Outcome> outcomes(50);
    for (int n = 0; n < 50; ++n) {
        caller(&q, &j, "a", n, &outcomes[n]);
    }
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.done; });
    }));
    // Fifty callers on one key with a peak of one shows the queue ran them strictly one at a time.
    EXPECT_EQ(j.maxRunning, 1);
    std::vector<std::string> expected;
    for (int n = 0; n < 50; ++n) {
        expected.push_back("start a" + std::to_string(n));
        expected.push_back("end a" + std::to_string(n));
    }
    EXPECT_EQ(j.events, expected);
    for (int n = 0; n < 50; ++n) {
        if (n == 13) {
            EXPECT_EQ(outcomes[n].failure, QStringLiteral("paso 13"));
        } else {
            EXPECT_EQ(outcomes[n].value, n * 10) << n;
        }
    }
    // Once every caller has finished, the key no longer counts as busy.
    EXPECT_FALSE(q.busy("a"));
}

TEST(KeyedSerialQueueTest, DifferentKeysDoNotWaitForEachOther)
{
    KeyedSerialQueue<std::string> q;
    Journal j;
    std::vector<Outcome> outcomes(4);
    caller(&q, &j, "a", 2, &outcomes[0]);
    caller(&q, &j, "b", 2, &outcomes[1]);
    caller(&q, &j, "a", 5, &outcomes[2]);
    caller(&q, &j, "b", 5, &outcomes[3]);
    ASSERT_TRUE(test::waitUntil([&] { return outcomes[2].done && outcomes[3].done; }));
    // b2 started while a2 was still running; within each key the order held.
    EXPECT_EQ(j.events[0], "start a2");
    // b2 starts second, before a2 ends, so key b did not wait behind key a.
    EXPECT_EQ(j.events[1], "start b2");
    // A peak of 2 means one step per key at most, never two on the same key.
    EXPECT_EQ(j.maxRunning, 2);
    auto pos = [&](const std::string& e) { return std::find(j.events.begin(), j.events.end(), e) - j.events.begin(); };
    EXPECT_LT(pos("end a2"), pos("start a5"));
    EXPECT_LT(pos("end b2"), pos("start b5"));
}

QCoro::Task<int> slowValue(std::chrono::milliseconds after, int v, bool* finished)
{
    co_await QCoro::sleepFor(after);
    *finished = true;
    co_return v;
}

QCoro::Task<int> slowFailure(std::chrono::milliseconds after, bool* thrown = nullptr)
{
    co_await QCoro::sleepFor(after);
    if (thrown) {
        *thrown = true;
    }
    throw Failure(QStringLiteral("fallo"));
}

TEST(DeadlineTest, GivesTheResultInTimeAndNothingAfterTheBoundWhileTheWorkRunsOn)
{
    bool fastDone = false;
    EXPECT_EQ(test::await(withDeadline(slowValue(5ms, 7, &fastDone), 2000ms)), std::optional<int>(7));

    bool slowDone = false;
    // The 400 ms work misses its 50 ms bound and gives nullopt; slowDone becoming true afterwards
    // shows the work kept running.
    EXPECT_EQ(test::await(withDeadline(slowValue(400ms, 8, &slowDone), 50ms)), std::nullopt);
    EXPECT_FALSE(slowDone);
    EXPECT_TRUE(test::waitUntil([&] { return slowDone; }));  // not cancelled

    EXPECT_THROW(test::await(withDeadline(slowFailure(5ms), 2000ms)), Failure);
    // A failure after the bound is dropped.
    bool lateFailure = false;
    // The failure at 200 ms comes after the 20 ms bound, so nullopt is returned instead of a
    // throw.
    EXPECT_EQ(test::await(withDeadline(slowFailure(200ms, &lateFailure), 20ms)), std::nullopt);
    EXPECT_TRUE(test::waitUntil([&] { return lateFailure; }));  // and it fails quietly
    test::settle();
}

TEST(LifetimeGuardTest, TokenTellsWhetherTheOwnerStillExists)
{
    auto guard = std::make_unique<LifetimeGuard>();
    const auto token = guard->token();
    EXPECT_TRUE(token);
    guard.reset();
    EXPECT_FALSE(token);

    // Ended before it goes (a destructor that wakes its waiters first): old and new tokens alike.
    LifetimeGuard ended;
    const auto before = ended.token();
    // end() clears a token taken before it as well as any taken after it.
    ended.end();
    EXPECT_FALSE(before);
    EXPECT_FALSE(ended.token());
}

}  // namespace

namespace {

QCoro::Task<void> failsAfterADelay(bool fail)
{
    co_await plenora::platform::delay(std::chrono::milliseconds(5));
    if (fail) {
        throw plenora::Failure(QStringLiteral("disco lleno"));
    }
}

}  // namespace

TEST(LogFailure, WritesAFailureToTheLogAndNothingElse)
{
    plenora::test::LogCapture log;
    plenora::test::await(plenora::platform::logFailure(failsAfterADelay(false), QStringLiteral("chips")));
    EXPECT_TRUE(log.lines().isEmpty());
    plenora::test::await(plenora::platform::logFailure(failsAfterADelay(true), QStringLiteral("chips")));
    // A logged line is the context, then "Exception:", then the failure's message.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("chips: Exception: disco lleno")});
}
