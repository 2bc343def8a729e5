#pragma once

#include "support/fake_http_server.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/system/ordered_json.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace plenora::test {

// A Supabase-like cloud on 127.0.0.1 that keeps accounts and table rows in memory:
//
//   FakeCloud cloud;
//   cloud.addUser("ana@example.com", "secreto123", {{"name", "Ana"}});
//   CloudClient client(cloud.url(), cloud.anonKey(), storage);
//   ... client.signInWithPassword("ana@example.com", "secreto123") ...
//   EXPECT_EQ(cloud.rows("habits").size(), 1u);
//
// Auth ("/auth/v1/"): signup (data = user metadata; a session at once unless auto-confirm is
// off), token with grant_type password or refresh_token (refresh tokens rotate: each works
// once), recover, logout (ends the session: its tokens stop working), user (GET, PUT with
// "data" merged into the metadata). Errors come in the cloud's own shapes: {"msg": ...} from
// most auth calls, {"error", "error_description"} from a refused refresh, {"message": ...} from
// the tables.
//
// Tables ("/rest/v1/<table>"): POST inserts an object or an array of objects (merging into the
// row with the same primary key under "Prefer: resolution=merge-duplicates", else 409 on a
// duplicate); GET and DELETE take "<column>=eq.<value>" and "<column>=gt.<value>" filters
// (numbers compare as numbers, other values as text). Every call needs "apikey: <anonKey>";
// "Authorization: Bearer" must be the anonymous key or a live access token, else 401.
//
// Access tokens expire by platform::Clock, so a test that freezes and moves the clock moves the
// cloud's time too. Thread-safe: the server answers from its own threads.
class FakeCloud {
public:
    using Json = plenora::platform::OrderedJson;
    // Sees every request before the cloud; a reply it gives is sent instead of the cloud's.
    using Interceptor = std::function<std::optional<FakeHttpReply>(const FakeHttpRequest&)>;

    // With the tables habits, habit_logs, goals, calendar_events, daily_plans, budget_entries and
    // canvas_pages (primary key "id").
    explicit FakeCloud(FakeHttpTls tls = FakeHttpTls::None);
    ~FakeCloud();
    FakeCloud(const FakeCloud&) = delete;
    FakeCloud& operator=(const FakeCloud&) = delete;

    QUrl url() const { return server_.baseUrl(); }
    QString anonKey() const;
    FakeHttpServer& server() { return server_; }

    // Accounts. addUser gives the new user's id.
    QString addUser(const QString& email, const QString& password, Json metadata = Json::object(),
                    bool confirmed = true);
    // The user object as the cloud would send it, none for an unknown e-mail.
    std::optional<Json> user(const QString& email) const;
    // On (the default): a sign-up confirms the e-mail and opens a session at once. Off: it sends
    // a confirmation mail instead, and sign-in answers "Email not confirmed" until confirmEmail.
    void setAutoConfirm(bool on);
    void confirmEmail(const QString& email);
    // Lifetime of the access tokens issued from now on (default one hour).
    void setAccessTokenLifetime(std::chrono::seconds lifetime);
    // Every access token issued so far answers 401 from now on (refresh tokens keep working).
    void revokeAccessTokens();
    // Every refresh token issued so far is refused from now on.
    void revokeRefreshTokens();
    // The addresses a password-reset mail was sent to, in order.
    QStringList recoveryEmails() const;
    // Sessions opened and not ended by a logout.
    int liveSessions() const;
    // Refresh-token grants answered, successful or not.
    int refreshGrants() const;

    // Tables.
    void addTable(const QString& name, const QString& primaryKey = QStringLiteral("id"));
    // The rows of a table, in insertion order (an empty array for an unknown table).
    Json rows(const QString& table) const;
    void putRow(const QString& table, Json row);

    void setInterceptor(Interceptor interceptor);

private:
    struct State;
    void route(const QByteArray& method, const QString& path);
    std::shared_ptr<State> state_;
    FakeHttpServer server_;
};

}  // namespace plenora::test
