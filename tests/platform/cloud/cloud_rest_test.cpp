/*
 * Tests CloudClient's table requests, which are upsert, deleteWhereIdEq and select against
 * /rest/v1/<table> on the fake cloud. Each request carries the apikey header and a bearer token,
 * which is the session token or the anonymous key. Table and column names and row shapes are
 * checked before anything is sent. Refusals and unusable answers become Failure types. A token
 * that is near expiry or answered with 401 is refreshed first, at most once, and one refresh is
 * shared by requests that overlap.
 */
#include "cloud_test_support.h"
#include "support/ui_stall_watch.h"

using namespace plenora;
using namespace plenora::platform;
using namespace plenora::test;
using namespace std::chrono_literals;

namespace {

using RestTest = CloudTest;

// An upsert posts the rows exactly as dumped, with a Prefer header asking the cloud to merge
// duplicates and return nothing. The two cases add one row and then two, so the table holds three.
TEST_F(RestTest, UpsertPostsRowsWithTheMergePreference)
{
    struct Case {
        const char* name;
        Json rows;
    };
    const Case cases[] = {
        {"one object", Json{{"id", "h1"}, {"title", "Leer"}, {"done", false}, {"user_id", "u-1"}}},
        {"an array", Json::array({Json{{"id", "h2"}, {"title", "Correr"}}, Json{{"id", "h3"}, {"score", 2.5}}})},
    };
    auto c = signedIn();
    const QByteArray bearer = "Bearer " + c->currentSession()->accessToken.toUtf8();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cloud.server().clearRequests();
        await(c->upsert("habits", k.rows));
        const auto sent = cloud.server().requests();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(sent[0].target, "/rest/v1/habits");
        EXPECT_EQ(sent[0].body, QByteArray::fromStdString(k.rows.dump()));
        EXPECT_EQ(sent[0].header("Prefer"), "resolution=merge-duplicates,return=minimal");
        EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
        EXPECT_EQ(sent[0].header("apikey"), cloud.anonKey().toUtf8());
        EXPECT_EQ(sent[0].header("Authorization"), bearer);
    }
    ASSERT_EQ(cloud.rows("habits").size(), 3u);

    // Merged into the row with the same key.
    await(c->upsert("habits", Json{{"id", "h1"}, {"done", true}}));
    // Merging by id keeps the fields not sent, such as the title and user_id.
    EXPECT_EQ(cloud.rows("habits")[0], (Json{{"id", "h1"}, {"title", "Leer"}, {"done", true}, {"user_id", "u-1"}}));
    EXPECT_EQ(cloud.rows("habits").size(), 3u);

    // Without a session the anonymous key stands in for the token.
    await(c->signOut());
    cloud.server().clearRequests();
    await(c->upsert("goals", Json{{"id", "g1"}}));
    // Without a session the anonymous key stands in for the token.
    EXPECT_EQ(cloud.server().requests().at(0).header("Authorization"), "Bearer " + cloud.anonKey().toUtf8());
}

// The id is percent-encoded into an eq filter: space becomes %20, & becomes %26, / becomes %2F,
// and ñ becomes its UTF-8 bytes %C3%B1. A DELETE has no body, so no Content-Type is sent.
TEST_F(RestTest, DeleteFiltersByIdAndSendsNoBody)
{
    auto c = signedIn();
    cloud.putRow("habit_logs", Json{{"id", "a b&c/ñ"}, {"completed", true}});
    cloud.putRow("habit_logs", Json{{"id", "a"}, {"completed", true}});
    cloud.server().clearRequests();

    await(c->deleteWhereIdEq("habit_logs", "a b&c/ñ"));

    const auto sent = cloud.server().requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "DELETE");
    EXPECT_EQ(sent[0].path, "/rest/v1/habit_logs");
    EXPECT_EQ(sent[0].rawQuery, "id=eq.a%20b%26c%2F%C3%B1");
    EXPECT_TRUE(sent[0].body.isEmpty());
    EXPECT_FALSE(sent[0].hasHeader("Content-Type"));
    // Only the exact id is removed, so the row with id "a" survives.
    EXPECT_EQ(cloud.rows("habit_logs"), Json::array({Json{{"id", "a"}, {"completed", true}}}));
}

// The query starts with select=* and then lists the filters in the order given, with + encoded as
// %2B and : as %3A. Row 1 has the same timestamp and so is not greater, and row 3 belongs to
// another user, which leaves rows 2 and 4.
TEST_F(RestTest, SelectSendsEncodedEqualityAndGreaterThanFilters)
{
    auto c = signedIn();
    const Json rows[] = {
        {{"id", "1"}, {"user_id", "u 1+2"}, {"updated_at", "2024-03-01T10:00:00.000"}},
        {{"id", "2"}, {"user_id", "u 1+2"}, {"updated_at", "2024-03-01T10:00:00.001"}},
        {{"id", "3"}, {"user_id", "u 1"}, {"updated_at", "2024-06-01T00:00:00.000"}},
        {{"id", "4"}, {"user_id", "u 1+2"}, {"updated_at", "2025-01-01T00:00:00.000"}},
    };
    for (const Json& r : rows) {
        cloud.putRow("habit_logs", r);
    }
    cloud.server().clearRequests();

    const Json got = await(c->select("habit_logs", {CloudFilter::eq("user_id", "u 1+2"),
                                                    CloudFilter::gt("updated_at", "2024-03-01T10:00:00.000")}));

    const auto sent = cloud.server().requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].path, "/rest/v1/habit_logs");
    EXPECT_EQ(sent[0].rawQuery, "select=*&user_id=eq.u%201%2B2&updated_at=gt.2024-03-01T10%3A00%3A00.000");
    EXPECT_EQ(got, Json::array({rows[1], rows[3]}));

    // A table with no rows answers an empty array. Without filters the query is select=* alone.
    EXPECT_EQ(await(c->select("goals")), Json::array());
    EXPECT_EQ(cloud.server().requests().last().rawQuery, "select=*");
}

TEST_F(RestTest, OnlyOurOwnNamesAndRowShapesAreSent)
{
    auto c = client();
    // Table names are refused locally: capitals, punctuation, the empty name, paths, queries and
    // non-ASCII letters all fail without a request.
    const char* tables[] = {"Habits", "habits;drop", "", "../auth/v1/logout", "habits?select=*", "hábitos"};
    for (const char* t : tables) {
        SCOPED_TRACE(t);
        const QString table = QString::fromUtf8(t);
        EXPECT_TRUE(failureOf<Failure>(c->upsert(table, Json{{"id", "1"}})));
        EXPECT_TRUE(failureOf<Failure>(c->deleteWhereIdEq(table, "1")));
        EXPECT_TRUE(failureOf<Failure>(c->select(table)));
    }
    // A column name that would inject another filter is refused as well.
    EXPECT_TRUE(failureOf<Failure>(c->select("habits", {CloudFilter::eq("id&x=eq", "1")})));
    // Rows must be an object or a non-empty array of objects. An empty array, an array of numbers,
    // a string and null each give the invalid-rows message.
    const Json shapes[] = {Json::array(), Json::array({1, 2}), Json("fila"), Json(nullptr)};
    for (const Json& rows : shapes) {
        SCOPED_TRACE(rows.dump());
        const auto f = failureOf<Failure>(c->upsert("habits", rows));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->message(), "Filas no válidas para la tabla \"habits\".");
    }
    // None of the refused calls may reach the cloud.
    EXPECT_EQ(cloud.server().requestCount(), 0);
}

// A REST error body gives its "message" and its string code. An HTML 502 falls back to the
// server-error message. A successful answer that is an object, not an array, is "not rows". An
// unknown table comes back as the fake's 404. A refused connection becomes a NetworkFailure of
// kind ConnectionRefused.
TEST_F(RestTest, CloudRefusalsAndBadAnswersBecomeFailures)
{
    auto c = signedIn();
    cloud.setInterceptor([](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
        if (r.method == "POST" && r.path == "/rest/v1/goals") {
            return FakeHttpReply::json(R"({"code":"PGRST204","details":null,"hint":null,)"
                                       R"("message":"Could not find the 'colour' column of 'goals'"})",
                                       400);
        }
        if (r.path == "/rest/v1/habits") {
            return FakeHttpReply::json(R"({"id":"1"})");
        }
        if (r.path == "/rest/v1/daily_plans") {
            return FakeHttpReply::text("<html>oops</html>", 502);
        }
        return std::nullopt;
    });
    const auto refused = failureOf<CloudFailure>(c->upsert("goals", Json{{"id", "g"}, {"colour", 1}}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text(), "Exception: Could not find the 'colour' column of 'goals'");
    EXPECT_EQ(refused->status(), 400);
    EXPECT_EQ(refused->code(), "PGRST204");

    const auto gateway = failureOf<CloudFailure>(c->deleteWhereIdEq("daily_plans", "d"));
    ASSERT_TRUE(gateway);
    EXPECT_EQ(gateway->message(), "Error del servidor (502)");

    const auto notRows = failureOf<Failure>(c->select("habits"));
    ASSERT_TRUE(notRows);
    EXPECT_EQ(notRows->message(), "Respuesta no válida de la nube.");

    const auto unknown = failureOf<CloudFailure>(c->select("user_settings"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status(), 404);

    CloudClient offline(FakeHttpServer::refusingUrl(), cloud.anonKey(), storage);
    const auto network = failureOf<NetworkFailure>(offline.select("habits"));
    ASSERT_TRUE(network);
    EXPECT_EQ(network->kind(), NetworkError::ConnectionRefused);
}

// An answer of one object of 80,000 keys (1.3 MB) is read in time linear in its size, off the UI
// thread, and fails as any answer that is not rows does; one past the size limit fails unread.
TEST_F(RestTest, AHugeAnswerNeitherHoldsTheWindowNorPassesForRows)
{
    auto c = signedIn();
    const QByteArray huge = objectOfManyKeys();
    cloud.setInterceptor([huge](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
        if (r.path == "/rest/v1/habits") {
            return FakeHttpReply::json(huge);
        }
        if (r.path == "/rest/v1/goals") {
            // Nine megabytes of padding is over the 8 MB limit, so the answer fails as TooLarge
            // and the message names the host.
            return FakeHttpReply::json("[" + QByteArray(9 * 1024 * 1024, ' ') + "]");
        }
        return std::nullopt;
    });
    UiStallWatch watch;
    const auto notRows = failureOf<Failure>(c->select("habits"));
    // The stall watch measures the longest time the UI thread was blocked while the large answer
    // was parsed.
    EXPECT_LT(watch.longestStall(), kResponsiveBound);
    ASSERT_TRUE(notRows);
    EXPECT_EQ(notRows->message(), "Respuesta no válida de la nube.");

    const auto tooLarge = failureOf<NetworkFailure>(c->select("goals"));
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->kind(), NetworkError::TooLarge);
    EXPECT_EQ(tooLarge->message(), QStringLiteral("Respuesta demasiado grande: 127.0.0.1 envió más de 8 MB."));
}

TEST_F(RestTest, TokenDueToExpireIsRefreshedBeforeTheRequest)
{
    Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    auto c = signedIn();
    const CloudSession old = *c->currentSession();
    EventLog log;
    log.follow(*c);
    cloud.server().clearRequests();
    // inside the one-minute margin
    Clock::advance(1h - 30s);  // inside the one-minute margin

    // The select first posts a refresh grant and then sends the request with the new bearer. The
    // new token is stored and announced as tokenRefreshed.
    await(c->select("habits"));

    const auto sent = cloud.server().requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].target, "/auth/v1/token?grant_type=refresh_token");
    EXPECT_EQ(bodyOf(sent[0]), (Json{{"refresh_token", old.refreshToken.toStdString()}}));
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + c->currentSession()->accessToken.toUtf8());
    EXPECT_NE(c->currentSession()->accessToken, old.accessToken);
    EXPECT_EQ(storedSession()->accessToken, c->currentSession()->accessToken);
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_EQ(log.changes(), (std::vector{CloudAuthChange::signedIn, CloudAuthChange::tokenRefreshed}));

    // Well before the margin nothing is refreshed.
    cloud.server().clearRequests();
    // The refreshed token has a fresh lifetime, so ten minutes later only the select itself is
    // sent.
    Clock::advance(10min);
    await(c->select("habits"));
    EXPECT_EQ(cloud.server().requestCount(), 1);
}

TEST_F(RestTest, RequestAnswered401RefreshesOnceAndIsSentAgain)
{
    auto c = signedIn();
    // Revoked access tokens make the first select answer 401. The client refreshes and resends,
    // giving three requests, and the second attempt carries a different bearer.
    cloud.revokeAccessTokens();
    cloud.putRow("goals", Json{{"id", "g1"}});
    cloud.server().clearRequests();

    EXPECT_EQ(await(c->select("goals")), Json::array({Json{{"id", "g1"}}}));
    const auto sent = cloud.server().requests();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].path, "/rest/v1/goals");
    EXPECT_EQ(sent[1].target, "/auth/v1/token?grant_type=refresh_token");
    EXPECT_EQ(sent[2].path, "/rest/v1/goals");
    EXPECT_NE(sent[0].header("Authorization"), sent[2].header("Authorization"));
    EXPECT_EQ(sent[2].header("Authorization"), "Bearer " + c->currentSession()->accessToken.toUtf8());

    // A 401 that persists is reported after one refresh, not retried for ever.
    cloud.setInterceptor([](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
        if (r.path == "/rest/v1/goals") {
            return FakeHttpReply::json(R"({"code":"PGRST301","message":"JWT expired"})", 401);
        }
        return std::nullopt;
    });
    cloud.server().clearRequests();
    const int grants = cloud.refreshGrants();
    const auto f = failureOf<CloudFailure>(c->upsert("goals", Json{{"id", "g2"}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->message(), "JWT expired");
    EXPECT_EQ(cloud.refreshGrants(), grants + 1);
    EXPECT_EQ(cloud.server().requests("POST", "/rest/v1/goals").size(), 2);
    EXPECT_TRUE(c->hasSession());

    // Without a session there is nothing to refresh.
    await(c->signOut());
    cloud.server().clearRequests();
    EXPECT_TRUE(failureOf<CloudFailure>(c->select("goals")));
    EXPECT_EQ(cloud.server().requestCount(), 1);
    EXPECT_EQ(cloud.refreshGrants(), grants + 1);
}

TEST_F(RestTest, ConcurrentRequestsShareOneRefresh)
{
    Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    auto c = signedIn();
    // Two hours past sign-in the token is expired. All three overlapping requests must wait on the
    // same single refresh grant, leaving one live session.
    Clock::advance(2h);
    auto first = c->select("habits");
    auto second = c->upsert("goals", Json{{"id", "g1"}});
    auto third = c->deleteWhereIdEq("goals", "g0");
    await(std::move(first));
    await(std::move(second));
    await(std::move(third));
    EXPECT_EQ(cloud.refreshGrants(), 1);
    // Only g1 was upserted, and deleting the absent g0 removes nothing.
    EXPECT_EQ(cloud.rows("goals").size(), 1u);
    EXPECT_EQ(cloud.liveSessions(), 1);
}

TEST_F(RestTest, RefusedRefreshEndsTheSession)
{
    Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    auto c = signedIn();
    EventLog log;
    log.follow(*c);
    Clock::advance(2h);
    // With its refresh token revoked, the expired session cannot be renewed, so the select fails
    // with the cloud's text. The session and the stored entry are dropped and signedOut is
    // emitted.
    cloud.revokeRefreshTokens();

    const auto f = failureOf<CloudFailure>(c->select("habits"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->message(), "Invalid Refresh Token: Refresh Token Not Found");
    EXPECT_FALSE(c->hasSession());
    EXPECT_TRUE(storage->values().empty());
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_EQ(log.changes(), (std::vector{CloudAuthChange::signedIn, CloudAuthChange::signedOut}));

    // A refresh that fails on the way keeps the session.
    Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    auto again = signedIn();
    Clock::advance(2h);
    // A 503 on the token endpoint is a failed attempt, not a refusal, so the select fails but the
    // session and its stored entry remain.
    cloud.setInterceptor([](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
        if (r.path == "/auth/v1/token") {
            return FakeHttpReply::text("upstream down", 503);
        }
        return std::nullopt;
    });
    EXPECT_TRUE(failureOf<CloudFailure>(again->select("habits")));
    EXPECT_TRUE(again->hasSession());
    EXPECT_TRUE(storedSession());
}

}  // namespace
