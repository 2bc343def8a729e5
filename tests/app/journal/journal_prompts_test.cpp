/*
 * Checks the fixed list of journal prompts and the daily choice of four. The choice goes from a
 * day index, to a seed, to four drawn indices. The seed is tied to a fixed clock, so the expected
 * prompts can be worked out the same way the service works them out. The quote tests run the
 * service against a fake HTTP server and cover good replies, malformed replies, slow replies and
 * refused connections. They also check that the provider computes its value only once per
 * container.
 */
#include "features/onboarding/journal_prompts_service.h"

#include "core/config/service_settings.h"
#include "platform/system/clock.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/fake_http_server.h"

#include <QElapsedTimer>
#include <QSet>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

using namespace std::chrono_literals;

TEST(JournalPrompts, TheListHoldsTheHundredAndTwoDistinctPromptsInOrder)
{
    const auto& all = JournalPromptsService::prompts();
    ASSERT_EQ(all.size(), 102u);
    EXPECT_EQ(all[0], QStringLiteral("¿Qué significa éxito para ti hoy?"));
    EXPECT_EQ(all[3], QStringLiteral("¿Qué puedo soltar con amor?"));
    EXPECT_EQ(all[50], QStringLiteral("¿Qué historia sobre mí quiero reescribir?"));
    EXPECT_EQ(all[101], QStringLiteral("¿Qué momento de hoy quiero vivir con plena presencia?"));
    // A set drops duplicates, so a set size of 102, equal to the list's size, means no prompt
    // appears twice.
    QSet<QString> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 102);
    for (const QString& p : all) {
        // Each prompt must be a question opening with ¿ and closing with ?, and the streamed text
        // names any prompt that fails.
        EXPECT_TRUE(p.startsWith(u'¿') && p.endsWith(u'?')) << p.toStdString();
    }
}

TEST(JournalPrompts, DayIndexCountsWholeDaysSinceNewYearAndSeedsWithTheYear)
{
    // The zone is fixed before the cases are built, so the midnight boundaries they test are
    // always read in one zone.
    platform::Clock::setTimeZone("Europe/Madrid");
    struct Case {
        QDateTime now;
        int index;
        std::int64_t seed;
    };
    // The seed is the day index times 7919 plus the year. In the February case the index is the 31
    // days of January plus 9, which is 40, so the seed is 40 * 7919 + 2026 = 318786. The last day
    // of 2024 gives 365 because that year has 366 days. Both cases on the first day of 2025 give
    // index 0, even one second before midnight.
    const std::vector<Case> cases = {
        {QDateTime(QDate(2025, 1, 1), QTime(0, 0)), 0, 2025},
        {QDateTime(QDate(2025, 1, 1), QTime(23, 59, 59)), 0, 2025},
        {QDateTime(QDate(2025, 1, 2), QTime(0, 30)), 1, 7919 + 2025},
        {QDateTime(QDate(2024, 12, 31), QTime(12, 0)), 365, 365 * 7919 + 2024},  // leap year
        {QDateTime(QDate(2026, 2, 10), QTime(8, 0)), 40, 40 * 7919 + 2026},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's ISO time.
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(JournalPromptsService::dayIndex(c.now), c.index);
        EXPECT_EQ(JournalPromptsService::seedFor(c.now), c.seed);
    }
}

TEST(JournalPrompts, TheDrawGivesFourDistinctIndicesThatRepeatForTheSameSeed)
{
    // The seeds are built the way seedFor builds them: day indices 0 to 2999 with the year 2025.
    for (std::int64_t seed = 0; seed < 3000; ++seed) {
        const std::array<int, 4> a = JournalPromptsService::drawIndices(seed * 7919 + 2025);
        // A second call with the same seed must give the same array, so the draw keeps no state
        // between calls.
        EXPECT_EQ(a, JournalPromptsService::drawIndices(seed * 7919 + 2025));
        const QSet<int> distinct(a.begin(), a.end());
        // The ASSERT stops at the first seed whose four indices repeat a value, and it reports
        // that seed.
        ASSERT_EQ(distinct.size(), 4) << seed;
        for (int i : a) {
            ASSERT_TRUE(i >= 0 && i < 102);
        }
    }
    // The generator and the range mapping are fixed: a day shows the same on every machine.
    EXPECT_EQ(JournalPromptsService::drawIndices(2025), (std::array<int, 4>{23, 64, 98, 49}));
    // Different days mostly draw differently.
    EXPECT_NE(JournalPromptsService::drawIndices(2025), JournalPromptsService::drawIndices(7919 + 2025));
}

class QuoteTest : public AppTest {
protected:
    void SetUp() override
    {
        // Half past midnight on the second day of 2025 is day index 1. That gives the seed 7919 +
        // 2025, which is the seed expectedPrompts draws with.
        platform::Clock::setFixed(QDateTime(QDate(2025, 1, 2), QTime(0, 30)));
        ServiceSettings::set(ServiceSettings::Key::QuoteApiUrl, server.baseUrl().toString());
    }
    // Resets the clock so that later tests see unfixed time again.
    void TearDown() override { platform::Clock::reset(); }
    QStringList expectedPrompts()
    {
        QStringList out;
        for (int i : JournalPromptsService::drawIndices(7919 + 2025)) {
            out << JournalPromptsService::prompts()[size_t(i)];
        }
        return out;
    }
    FakeHttpServer server;
};

TEST_F(QuoteTest, OnlyAnArrayWhoseFirstObjectHoldsTwoTextsGivesAQuote)
{
    struct Case {
        const char* name;
        FakeHttpReply reply;
        std::optional<QString> quote;
    };
    // A quote is «q» — a, taken from the first element only, and other keys and later elements are
    // ignored. Markup is kept as text. Any other status, top-level shape, element type or author
    // type gives no quote.
    const std::vector<Case> cases = {
        {"quote", FakeHttpReply::json(R"([{"q":"Sé tú","a":"Ana","h":"<b>x</b>"},{"q":"otra"}])"),
         QStringLiteral("«Sé tú» — Ana")},
        {"markup stays text", FakeHttpReply::json(R"([{"q":"<a href='x'>Hola</a>","a":"B"}])"),
         QStringLiteral("«<a href='x'>Hola</a>» — B")},
        {"404", FakeHttpReply::json(R"([{"q":"Sé tú","a":"Ana"}])", 404), std::nullopt},
        {"empty array", FakeHttpReply::json("[]"), std::nullopt},
        {"object", FakeHttpReply::json(R"({"q":"Sé tú","a":"Ana"})"), std::nullopt},
        {"not an object", FakeHttpReply::json("[1]"), std::nullopt},
        {"not json", FakeHttpReply::text("Too many requests"), std::nullopt},
        {"no author", FakeHttpReply::json(R"([{"q":"Sé tú"}])"), std::nullopt},
        {"author of another kind", FakeHttpReply::json(R"([{"q":"Sé tú","a":7}])"), std::nullopt},
    };
    JournalPromptsService service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One service serves every case and only the reply changes, so a quote from an earlier
        // case must not carry over into a later one.
        server.on("GET", "/api/today", c.reply);
        const DailyJournalPrompts result = await(service.getDailyPrompts());
        EXPECT_EQ(result.quote, c.quote);
        // The prompts never depend on the reply: every case, failed or not, gives the same four.
        EXPECT_EQ(result.prompts, expectedPrompts());
    }
    // Only the first request is inspected: it must be a GET to /api/today with an empty body.
    ASSERT_GE(server.requestCount(), 1);
    EXPECT_EQ(server.requests()[0].method, QByteArray("GET"));
    EXPECT_EQ(server.requests()[0].target, QByteArray("/api/today"));
    EXPECT_TRUE(server.requests()[0].body.isEmpty());
}

TEST_F(QuoteTest, ASlowOrMissingServiceGivesThePromptsWithoutQuoteWithinTheLimit)
{
    // The answer would come long after the service's own limit: ending well before it shows the
    // service gave up by itself, with room for a busy machine.
    server.on("GET", "/api/today", FakeHttpReply::json(R"([{"q":"tarde","a":"x"}])").withHeadersDelay(15s));
    JournalPromptsService service;
    QElapsedTimer timer;
    timer.start();
    const DailyJournalPrompts slow = await(service.getDailyPrompts());
    // The elapsed time must be well under the 15-second delay, yet at least 3.5 seconds, so an
    // immediate give-up would also fail.
    EXPECT_LT(timer.elapsed(), 9000);
    EXPECT_GE(timer.elapsed(), 3500);
    EXPECT_FALSE(slow.quote);
    EXPECT_EQ(slow.prompts, expectedPrompts());

    // A refusing address gives no quote, yet the four prompts still come.
    ServiceSettings::set(ServiceSettings::Key::QuoteApiUrl, FakeHttpServer::refusingUrl().toString());
    const DailyJournalPrompts refused = await(service.getDailyPrompts());
    EXPECT_FALSE(refused.quote);
    EXPECT_EQ(refused.prompts.size(), 4);

    // Plain http to anything but this machine is never asked.
    ServiceSettings::set(ServiceSettings::Key::QuoteApiUrl, QStringLiteral("http://example.com"));
    EXPECT_FALSE(await(service.getDailyPrompts()).quote);
}

TEST_F(QuoteTest, TheProviderComputesOnceAndKeepsItsValue)
{
    server.on("GET", "/api/today", FakeHttpReply::json(R"([{"q":"Uno","a":"A"}])"));
    platform::ProviderContainer container;
    // The first read from a fresh container starts the load, so the value is not ready yet.
    // waitUntil then polls until it is.
    EXPECT_TRUE(container.read(dailyJournalPromptsProvider).isLoading());
    ASSERT_TRUE(waitUntil([&] { return container.read(dailyJournalPromptsProvider).hasValue(); }));
    EXPECT_EQ(container.read(dailyJournalPromptsProvider).value().quote, QStringLiteral("«Uno» — A"));

    // Past midnight, with another quote served: the same value, no new request.
    server.on("GET", "/api/today", FakeHttpReply::json(R"([{"q":"Dos","a":"B"}])"));
    platform::Clock::advance(24h);
    EXPECT_EQ(container.read(dailyJournalPromptsProvider).value().quote, QStringLiteral("«Uno» — A"));
    EXPECT_EQ(container.read(dailyJournalPromptsProvider).value().prompts, expectedPrompts());
    // There was one request in all: the reads after the first value return the kept result and do
    // not call the service again.
    EXPECT_EQ(server.requestCount(), 1);
}

}  // namespace
}  // namespace plenora::test
