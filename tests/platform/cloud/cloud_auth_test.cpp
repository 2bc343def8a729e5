/*
 * Exercises CloudClient's sign-up, sign-in, password reset, sign-out, session restore and refresh,
 * using the CloudTest fixture's fake cloud (`cloud`), its recorded HTTP requests, and the shared
 * secure store (`storage`). Most tests build a client with `client()` or `signedIn()` and call
 * `initialize()` before any auth operation. Results come back through `await`, and refusals are
 * read with `failureOf`. The client writes the live session under the "cloud_session" store entry,
 * which is how a later client over the same `storage` picks up where an earlier one stopped.
 * EventLog follows a client's auth events, which arrive from the event loop, so each check on them
 * first waits for a count.
 */
#include "cloud_test_support.h"

#include "platform/net/http_client.h"
#include "support/log_capture.h"
#include "support/test_certificates.h"

#include <QSet>

using namespace plenora;
using namespace plenora::platform;
using namespace plenora::test;
using namespace std::chrono_literals;

namespace {

using AuthTest = CloudTest;

TEST_F(AuthTest, ProjectAddressMustBeHttpsExceptOnThisMachine)
{
    const QString insecure = QStringLiteral("La dirección del proyecto en la nube debe usar HTTPS (%1): las "
                                            "contraseñas y las sesiones no viajan sin cifrar.");
    const QString invalid = QStringLiteral("La dirección del proyecto en la nube no es válida: se necesita una "
                                           "dirección https completa.");
    struct Case {
        const char* url;
        QString refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"https://abcd.supabase.co", {}},
        {"https://abcd.supabase.co/", {}},
        {"http://127.0.0.1:54321", {}},
        {"http://localhost:54321", {}},
        {"http://LocalHost", {}},
        {"http://[::1]:8000", {}},
        {"http://abcd.supabase.co", insecure.arg("abcd.supabase.co")},
        {"http://192.168.1.20:54321", insecure.arg("192.168.1.20")},
        {"http://localhost.example.com", insecure.arg("localhost.example.com")},
        {"ftp://abcd.supabase.co", invalid},
        {"abcd.supabase.co", invalid},
        {"https://", invalid},
        {"", invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        try {
            // Constructing the client is the whole check. If nothing is thrown, the case must have
            // expected acceptance.
            CloudClient client(QUrl(QString::fromLatin1(c.url)), "anon", storage);
            EXPECT_TRUE(c.refusal.isEmpty());
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), c.refusal);
        }
    }
    try {
        // A key of only spaces counts as missing, so the key is judged after blanks are trimmed.
        CloudClient client(cloud.url(), "  ", storage);
        ADD_FAILURE() << "an empty key was accepted";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), "Falta la clave anónima del proyecto en la nube.");
    }
    // Neither accepted nor refused construction may contact the cloud.
    EXPECT_EQ(cloud.server().requestCount(), 0);
}

// Sign-up posts the email, the password and the metadata under "data". With auto-confirm on, the
// cloud opens a session, which the client takes as current and stores.
TEST_F(AuthTest, SignUpSendsTheMetadataAndAdoptsTheSessionTheCloudOpens)
{
    auto c = client();
    await(c->initialize());
    EventLog log;
    log.follow(*c);

    const CloudSignUpResult result = await(c->signUp(kEmail, kPassword, Json{{"name", "Ana"}}));

    const auto requests = cloud.server().requests("POST", "/auth/v1/signup");
    ASSERT_EQ(requests.size(), 1);
    // Comparing the dumped text checks the serialized body itself, not only equal JSON values.
    EXPECT_EQ(bodyOf(requests[0]).dump(),
              Json({{"email", kEmail.toStdString()}, {"password", kPassword.toStdString()}, {"data", {{"name", "Ana"}}}})
                  .dump());
    // Before any session exists, the anonymous key serves as both the apikey header and the bearer
    // token.
    EXPECT_EQ(requests[0].header("apikey"), cloud.anonKey().toUtf8());
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + cloud.anonKey().toUtf8());
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");

    ASSERT_TRUE(result.session);
    EXPECT_EQ(result.user.userMetadata, (Json{{"name", "Ana"}}));
    EXPECT_TRUE(result.user.isEmailConfirmed());
    const QString cloudId = QString::fromStdString(cloud.user(kEmail)->at("id").get<std::string>());
    ASSERT_TRUE(c->currentSession());
    EXPECT_EQ(c->currentSession()->user.id, cloudId);
    ASSERT_TRUE(storedSession());
    EXPECT_EQ(storedSession()->accessToken, c->currentSession()->accessToken);

    // initialize() produced an initialSession event without a session, and the sign-up then
    // produced signedIn with the cloud's user id.
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_EQ(log.changes(), (std::vector{CloudAuthChange::initialSession, CloudAuthChange::signedIn}));
    EXPECT_FALSE(log.events[0].session);
    ASSERT_TRUE(log.events[1].session);
    EXPECT_EQ(log.events[1].session->user.id, cloudId);

    // Registering the same email again passes the cloud's 422 text and status through unchanged as
    // a CloudFailure.
    const auto again = failureOf<CloudFailure>(c->signUp(kEmail, "otra-clave-123"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->message(), "User already registered");
    EXPECT_EQ(again->status(), 422);
}

TEST_F(AuthTest, SignUpAwaitingConfirmationOpensNoSession)
{
    // With confirmation required, sign-up returns the user but no session, so nothing is adopted
    // or stored.
    cloud.setAutoConfirm(false);
    auto c = client();
    await(c->initialize());
    EventLog log;
    log.follow(*c);

    const CloudSignUpResult result = await(c->signUp(kEmail, kPassword, Json{{"name", "Ana"}}));
    EXPECT_FALSE(result.session);
    EXPECT_EQ(result.user.email, kEmail);
    EXPECT_EQ(result.user.userMetadata, (Json{{"name", "Ana"}}));
    EXPECT_FALSE(result.user.isEmailConfirmed());
    EXPECT_FALSE(c->hasSession());
    EXPECT_TRUE(storage->values().empty());

    // text() is message() with the "Exception: " prefix, as checked in the failure tests.
    const auto unconfirmed = failureOf<CloudFailure>(c->signInWithPassword(kEmail, kPassword));
    ASSERT_TRUE(unconfirmed);
    EXPECT_EQ(unconfirmed->text(), "Exception: Email not confirmed");

    // Once the email is confirmed, sign-in succeeds. The log still holds only two events because
    // the unconfirmed sign-up emitted none.
    cloud.confirmEmail(kEmail);
    await(c->signInWithPassword(kEmail, kPassword));
    EXPECT_TRUE(c->hasSession());
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_EQ(log.changes(), (std::vector{CloudAuthChange::initialSession, CloudAuthChange::signedIn}));
}

TEST_F(AuthTest, SignInGivesTheSessionAndTheEventFollowsFromTheEventLoop)
{
    cloud.addUser(kEmail, kPassword, Json{{"name", "Ana"}});
    auto c = client();
    await(c->initialize());
    EventLog log;
    log.follow(*c);
    // Waiting for the replayed initialSession event makes the log count start at one before the
    // sign-ins.
    ASSERT_TRUE(log.waitFor(1));

    struct Refusal {
        const char* name;
        QString email;
        QString password;
    };
    // A wrong password and an unknown account must give the same 400 text, so the answer does not
    // show which accounts exist.
    for (const Refusal& r : {Refusal{"wrong password", kEmail, "contraseña-mala"},
                             Refusal{"unknown account", "nadie@example.com", kPassword}}) {
        SCOPED_TRACE(r.name);
        const auto f = failureOf<CloudFailure>(c->signInWithPassword(r.email, r.password));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->text(), "Exception: Invalid login credentials");
        EXPECT_EQ(f->status(), 400);
        EXPECT_FALSE(c->hasSession());
    }
    EXPECT_TRUE(storage->values().empty());

    const CloudSession session = await(c->signInWithPassword(kEmail, kPassword));
    // The operation has returned; its event has not been delivered yet.
    EXPECT_EQ(log.events.size(), 1u);
    // waitFor runs the event loop, and that is where the queued signedIn event is delivered.
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_EQ(log.events[1].change, CloudAuthChange::signedIn);
    EXPECT_EQ(log.events[1].session->accessToken, session.accessToken);

    // The password grant goes to the token endpoint with grant_type=password in the query and only
    // the email and password in the body.
    const auto token = cloud.server().requests("POST", "/auth/v1/token").last();
    EXPECT_EQ(token.rawQuery, "grant_type=password");
    EXPECT_EQ(bodyOf(token), (Json{{"email", kEmail.toStdString()}, {"password", kPassword.toStdString()}}));
    EXPECT_EQ(session.user.email, kEmail);
    EXPECT_EQ(session.user.userMetadata, (Json{{"name", "Ana"}}));
    EXPECT_TRUE(session.user.isEmailConfirmed());
    EXPECT_EQ(storedSession()->refreshToken, session.refreshToken);
}

TEST_F(AuthTest, PasswordResetMailIsAskedForAndItsRefusalExplained)
{
    // Asking for a reset needs neither a session nor initialize().
    auto c = client();
    await(c->resetPasswordForEmail(kEmail));
    EXPECT_EQ(cloud.recoveryEmails(), QStringList{kEmail});
    const auto sent = cloud.server().requests("POST", "/auth/v1/recover");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(bodyOf(sent[0]), (Json{{"email", kEmail.toStdString()}}));

    // The interceptor answers every request with a rate-limit reply. Its "msg" becomes the failure
    // message and its "error_code" becomes code().
    cloud.setInterceptor([](const FakeHttpRequest&) -> std::optional<FakeHttpReply> {
        return FakeHttpReply::json(R"({"code":429,"error_code":"over_email_send_rate_limit",)"
                                   R"("msg":"For security purposes, you can only request this after 58 seconds."})",
                                   429);
    });
    const auto f = failureOf<CloudFailure>(c->resetPasswordForEmail(kEmail));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->message(), "For security purposes, you can only request this after 58 seconds.");
    EXPECT_EQ(f->code(), "over_email_send_rate_limit");
}

TEST_F(AuthTest, SignOutEndsTheSessionHereAndInTheCloud)
{
    // Sign-out posts an empty body with the session's access token as bearer. The cloud's live
    // session count falls to zero, the store is emptied, and the signedOut event carries no
    // session.
    auto c = signedIn();
    const QString access = c->currentSession()->accessToken;
    EventLog log;
    log.follow(*c);
    ASSERT_EQ(cloud.liveSessions(), 1);

    await(c->signOut());

    const auto logout = cloud.server().requests("POST", "/auth/v1/logout");
    ASSERT_EQ(logout.size(), 1);
    EXPECT_EQ(logout[0].header("Authorization"), "Bearer " + access.toUtf8());
    EXPECT_TRUE(logout[0].body.isEmpty());
    EXPECT_EQ(cloud.liveSessions(), 0);
    EXPECT_FALSE(c->hasSession());
    EXPECT_TRUE(storage->values().empty());
    ASSERT_TRUE(log.waitFor(2));
    EXPECT_EQ(log.changes(), (std::vector{CloudAuthChange::signedIn, CloudAuthChange::signedOut}));
    EXPECT_FALSE(log.events[1].session);
}

// For every case the local session, the stored entry and the latest event end up signed out. Only
// a server error is reported to the caller. A 401 or 403 means the cloud has no such session
// anymore, and being offline means nothing could be sent, so all three pass silently.
TEST_F(AuthTest, SignOutClearsTheSessionHereEvenWhenTheCallFails)
{
    struct Case {
        const char* name;
        int status;  // 0: the cloud cannot be reached
        std::optional<QString> failure;
    };
    const Case cases[] = {
        {"server error", 500, "Error del servidor (500)"},
        {"session already unknown", 401, std::nullopt},
        {"forbidden", 403, std::nullopt},
        {"unreachable (offline): signed out here, nothing failed", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The interceptor from the previous case is removed so that `signedIn()` can sign in
        // normally.
        cloud.setInterceptor({});
        await(storage->clearAll());
        // The signed-in client is dropped at once, so only the stored entry remains for the next
        // client to restore in initialize().
        auto first = signedIn();
        first.reset();
        std::unique_ptr<CloudClient> client;
        if (c.status == 0) {
            // The refusing address still restores the session, because a fresh stored token needs
            // no request at start.
            client = std::make_unique<CloudClient>(FakeHttpServer::refusingUrl(), cloud.anonKey(), storage);
        } else {
            const int status = c.status;
            cloud.setInterceptor([status](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
                if (r.path == "/auth/v1/logout") {
                    return FakeHttpReply::json("{}", status);
                }
                return std::nullopt;
            });
            client = this->client();
        }
        await(client->initialize());
        ASSERT_TRUE(client->hasSession());
        std::optional<QString> failure;
        try {
            await(client->signOut());
        } catch (const NetworkFailure&) {
            failure = "refused";
        } catch (const CloudFailure& f) {
            failure = f.message();
        }
        EXPECT_EQ(failure, c.failure);
        EXPECT_FALSE(client->hasSession());
        EXPECT_TRUE(storage->values().empty());
        // latestAuthEvent() holds the last event even when nobody listens.
        ASSERT_TRUE(client->latestAuthEvent());
        EXPECT_EQ(client->latestAuthEvent()->change, CloudAuthChange::signedOut);
    }
}

TEST_F(AuthTest, SessionIsRestoredAtTheNextStartFromTheSecureStore)
{
    // The temporary signed-in client leaves its session in the store, and clearing the request log
    // afterwards lets the count below prove that restoring sends nothing.
    const QString access = signedIn()->currentSession()->accessToken;
    cloud.server().clearRequests();

    auto next = client();
    EventLog early;  // listening before start-up
    early.follow(*next);
    // Before initialize() there is no event to replay yet.
    EXPECT_FALSE(next->latestAuthEvent());
    await(next->initialize());
    ASSERT_TRUE(next->hasSession());
    EXPECT_EQ(next->currentSession()->accessToken, access);
    EXPECT_EQ(next->currentSession()->user.email, kEmail);
    EXPECT_EQ(cloud.server().requestCount(), 0);  // a fresh token is used as it is

    EventLog late;  // the first listener after start-up gets the start-up event
    late.follow(*next);
    ASSERT_TRUE(early.waitFor(1));
    ASSERT_TRUE(late.waitFor(1));
    for (const EventLog* log : {&early, &late}) {
        EXPECT_EQ(log->changes(), std::vector{CloudAuthChange::initialSession});
        ASSERT_TRUE(log->events[0].session);
        EXPECT_EQ(log->events[0].session->accessToken, access);
    }

    // With an empty store, start-up still emits initialSession, only without a session.
    await(storage->clearAll());
    auto cleared = client();
    await(cleared->initialize());
    EXPECT_FALSE(cleared->hasSession());
    ASSERT_TRUE(cleared->latestAuthEvent());
    EXPECT_EQ(cleared->latestAuthEvent()->change, CloudAuthChange::initialSession);
    EXPECT_FALSE(cleared->latestAuthEvent()->session);
}

TEST_F(AuthTest, UnreadableStoredSessionIsDropped)
{
    // The entries are, in order: not JSON, not an object, no tokens, no user, a user without an
    // id, and an empty access token. Each must be deleted from the store and logged.
    const char* entries[] = {
        "not json",
        "[]",
        "{}",
        R"({"access_token":"a","refresh_token":"r"})",
        R"({"access_token":"a","refresh_token":"r","user":{"email":"x@y.z"}})",
        R"({"access_token":"","refresh_token":"r","user":{"id":"u"}})",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        // A fresh capture for each entry makes the log check apply to that entry alone.
        LogCapture lines;
        await(storage->write("cloud_session", QString::fromLatin1(entry)));
        auto c = client();
        await(c->initialize());
        EXPECT_FALSE(c->hasSession());
        EXPECT_TRUE(storage->values().empty());
        ASSERT_TRUE(c->latestAuthEvent());
        EXPECT_FALSE(c->latestAuthEvent()->session);
        EXPECT_TRUE(lines.contains("stored session is not valid"));
    }
}

TEST_F(AuthTest, ExpiredStoredSessionIsRefreshedAtStart)
{
    // The clock is fixed so that moving it by two hours puts the stored token past its expiry; the
    // rest tests refresh a token with 30 seconds left after 1h - 30s.
    Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    const CloudSession old = *signedIn()->currentSession();
    Clock::advance(2h);

    auto c = client();
    // Start-up makes exactly one refresh grant, which yields new access and refresh tokens for the
    // same user. Both are stored, and the start-up event carries the new access token.
    await(c->initialize());
    ASSERT_TRUE(c->hasSession());
    EXPECT_EQ(cloud.refreshGrants(), 1);
    EXPECT_NE(c->currentSession()->accessToken, old.accessToken);
    EXPECT_NE(c->currentSession()->refreshToken, old.refreshToken);
    EXPECT_EQ(c->currentSession()->user.id, old.user.id);
    EXPECT_EQ(storedSession()->refreshToken, c->currentSession()->refreshToken);
    EXPECT_EQ(c->latestAuthEvent()->session->accessToken, c->currentSession()->accessToken);
    const auto grant = cloud.server().requests("POST", "/auth/v1/token").last();
    EXPECT_EQ(grant.rawQuery, "grant_type=refresh_token");
    // The refresh grant body carries only the old refresh token.
    EXPECT_EQ(bodyOf(grant), (Json{{"refresh_token", old.refreshToken.toStdString()}}));
}

TEST_F(AuthTest, ExpiredStoredSessionAtStartIsDroppedOnlyWhenTheCloudRefusesIt)
{
    Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    // Running signedIn() inside the lambda lets its client go away, keeping only the stored text
    // for comparison.
    const QString stored = [&] {
        signedIn();
        return storage->values().at("cloud_session");
    }();
    Clock::advance(2h);

    // Unreachable: the session is kept for when the network is back.
    auto offline = std::make_unique<CloudClient>(FakeHttpServer::refusingUrl(), cloud.anonKey(), storage);
    await(offline->initialize());
    EXPECT_TRUE(offline->hasSession());
    // The stored text must stay exactly as it was, not rewritten.
    EXPECT_EQ(storage->values().at("cloud_session"), stored);

    // Once the cloud refuses the refresh, start-up drops the session, empties the store and
    // reports a session-less event.
    cloud.revokeRefreshTokens();
    auto refused = client();
    await(refused->initialize());
    EXPECT_FALSE(refused->hasSession());
    EXPECT_TRUE(storage->values().empty());
    EXPECT_FALSE(refused->latestAuthEvent()->session);
}

TEST_F(AuthTest, ListenerGetsTheLatestEventFirstThenEveryNewOne)
{
    auto c = signedIn();
    EventLog first;
    first.follow(*c);
    // The first listener is replayed the current signedIn event before any new one.
    ASSERT_TRUE(first.waitFor(1));

    await(c->refreshSession());
    await(c->updateUser(Json{{"name", "Ana María"}}));
    // `second` joins after the update, so its replay is userUpdated, followed by signedOut.
    EventLog second;  // joins after the update
    second.follow(*c);
    await(c->signOut());
    EventLog third;
    third.follow(*c);
    // Unsubscribing before the event loop runs cancels even the queued replay, so `third` never
    // hears anything.
    const int gone = third.id();
    c->unsubscribe(gone);

    ASSERT_TRUE(first.waitFor(4));
    ASSERT_TRUE(second.waitFor(2));
    EXPECT_EQ(first.changes(), (std::vector{CloudAuthChange::signedIn, CloudAuthChange::tokenRefreshed,
                                            CloudAuthChange::userUpdated, CloudAuthChange::signedOut}));
    EXPECT_EQ(second.changes(), (std::vector{CloudAuthChange::userUpdated, CloudAuthChange::signedOut}));
    EXPECT_EQ(second.events[0].session->user.userMetadata, (Json{{"name", "Ana María"}}));
    // The update keeps the refreshed access token, while the refresh itself replaced the sign-in
    // token.
    EXPECT_EQ(first.events[1].session->accessToken, first.events[2].session->accessToken);
    EXPECT_NE(first.events[0].session->accessToken, first.events[1].session->accessToken);

    // An unsubscribed listener and one whose context is gone hear nothing more.
    auto context = std::make_unique<EventLog>();
    context->follow(*c);
    // An EventLog destroyed after follow() must not receive the later signedIn event, while
    // `first` reaches five events.
    context.reset();
    await(c->signInWithPassword(kEmail, kPassword));
    ASSERT_TRUE(first.waitFor(5));
    EXPECT_TRUE(third.events.empty());
}

TEST_F(AuthTest, UpdatedUserIsKeptAcrossStarts)
{
    auto c = signedIn();
    // updateUser sends the metadata under "data" with a PUT that carries the session's bearer
    // token. The returned user also replaces the stored session's user, so the next start sees the
    // new metadata.
    const CloudUser user = await(c->updateUser(Json{{"name", "Ana María"}, {"theme", "dark"}}));
    EXPECT_EQ(user.userMetadata, (Json{{"name", "Ana María"}, {"theme", "dark"}}));
    const auto put = cloud.server().requests("PUT", "/auth/v1/user");
    ASSERT_EQ(put.size(), 1);
    EXPECT_EQ(put[0].header("Authorization"), "Bearer " + c->currentSession()->accessToken.toUtf8());
    EXPECT_EQ(bodyOf(put[0]), (Json{{"data", {{"name", "Ana María"}, {"theme", "dark"}}}}));

    c.reset();
    auto next = client();
    await(next->initialize());
    EXPECT_EQ(next->currentSession()->user.userMetadata, (Json{{"name", "Ana María"}, {"theme", "dark"}}));

    await(next->signOut());
    // Without a session, updateUser fails locally with a plain Failure.
    const auto f = failureOf<Failure>(next->updateUser(Json{{"name", "x"}}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->message(), "No hay ninguna sesión iniciada en la nube.");
}

TEST_F(AuthTest, SecretsNeverReachTheDebugLog)
{
    LogCapture lines;
    // Every secret used is collected: the password, the anonymous key, and the access and refresh
    // tokens of each session that `keep` sees.
    QSet<QString> secrets{kPassword, cloud.anonKey()};
    const auto keep = [&](const std::optional<CloudSession>& s) {
        if (s) {
            secrets << s->accessToken << s->refreshToken;
        }
    };
    Clock::setFixed(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));

    // Sign-in, refresh and sign-out while the secure store fails.
    cloud.addUser(kEmail, kPassword);
    auto c = client();
    await(c->initialize());
    // While the store fails, sign-in, refresh and sign-out still succeed, and the store failures
    // are logged.
    storage->setFailing(true);
    keep(await(c->signInWithPassword(kEmail, kPassword)));
    Clock::advance(2h);
    keep(await(c->refreshSession()));
    await(c->signOut());
    storage->setFailing(false);

    // A stored session the cloud refuses at start, and an unreadable one.
    keep(await(c->signInWithPassword(kEmail, kPassword)));
    c.reset();
    Clock::advance(2h);
    cloud.revokeRefreshTokens();
    await(client()->initialize());
    // The unreadable entry holds the password as its access token, so dropping it must not log the
    // entry's text.
    await(storage->write("cloud_session", "{\"access_token\":\"" + kPassword + "\"}"));
    await(client()->initialize());
    // A failed sign-in, and a session the cloud refuses to refresh while in use.
    EXPECT_TRUE(failureOf<CloudFailure>(client()->signInWithPassword(kEmail, kPassword + "x")));
    auto later = client();
    keep(await(later->signInWithPassword(kEmail, kPassword)));
    Clock::advance(2h);
    cloud.revokeRefreshTokens();
    EXPECT_TRUE(failureOf<CloudFailure>(later->select("habits")));

    const QStringList logged = lines.lines();
    // The lower bounds keep the scan meaningful. Four kept sessions plus the password and key give
    // at least eight secrets.
    EXPECT_GE(logged.size(), 6);  // the store failures, the refusals and the dropped entry
    EXPECT_GE(secrets.size(), 8);
    for (const QString& line : logged) {
        for (const QString& secret : secrets) {
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }
}

// The token reply is held for three seconds, so the sign-in is still pending when the client is
// destroyed. The task must then fail with the cancellation message and store nothing.
TEST_F(AuthTest, ClientMayGoAwayWhileAnOperationAwaits)
{
    cloud.addUser(kEmail, kPassword);
    cloud.setInterceptor([](const FakeHttpRequest& r) -> std::optional<FakeHttpReply> {
        if (r.path == "/auth/v1/token") {
            return FakeHttpReply::json("{}", 500).withHeadersDelay(3s);
        }
        return std::nullopt;
    });
    auto c = client();
    EventLog log;
    log.follow(*c);
    auto task = c->signInWithPassword(kEmail, kPassword);
    // Waiting until the fake server has the request ensures the cancellation hits a request in
    // flight.
    ASSERT_TRUE(waitUntil([&] { return cloud.server().requestCount() == 1; }));
    c.reset();
    const auto f = failureOf<Failure>(std::move(task));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->message(), "Solicitud cancelada.");
    EXPECT_TRUE(storage->values().empty());
}

TEST_F(AuthTest, WorksOverVerifiedHttps)
{
    // The fake cloud serves TLS signed by the test CA, which is added to an HttpClient that is
    // then passed to the client as its last argument.
    FakeCloud secure(FakeHttpTls::Trusted);
    secure.addUser(kEmail, kPassword);
    HttpClient http;
    ASSERT_TRUE(http.addTrustedCaCertificates(TestCertificates::instance().caPem()));
    ASSERT_EQ(secure.url().scheme(), "https");
    CloudClient c(secure.url(), secure.anonKey(), storage, &http);
    await(c.signInWithPassword(kEmail, kPassword));
    EXPECT_TRUE(c.hasSession());
}

}  // namespace
