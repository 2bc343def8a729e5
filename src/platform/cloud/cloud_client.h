#pragma once

#include "platform/async/keyed_serial_queue.h"
#include "platform/async/lifetime_guard.h"
#include "platform/cloud/cloud_auth_event.h"
#include "platform/cloud/cloud_failure.h"
#include "platform/cloud/cloud_filter.h"
#include "platform/cloud/cloud_session.h"
#include "platform/net/http_client.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "platform/system/ordered_json.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plenora::platform {

class SecureStorage;

struct CloudClientOptions {
    // Limit of one request, from sending until the whole answer has arrived.
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(20);
    // An access token that expires within this margin is refreshed before it is used.
    std::chrono::milliseconds refreshMargin = std::chrono::seconds(60);
    // The secure-store entry that holds the session.
    QString storageKey = QStringLiteral("cloud_session");
};

// What a sign-up gives: the new account, and a session when the cloud opens one at once (when it
// does not ask for an e-mail confirmation first).
struct CloudSignUpResult {
    CloudUser user;
    std::optional<CloudSession> session;
};

// Our client of a Supabase project: e-mail accounts (auth, "/auth/v1/") and table access (REST,
// "/rest/v1/"). UI thread only.
//
// - Every request carries "apikey: <anonymous key>" and "Authorization: Bearer <access token>"
//   while a session is held, else the anonymous key in its place.
// - The session lives in memory and in one secure-store entry; never in a preference, a file in
//   the clear or a log line. initialize() restores it at start-up.
// - An access token that has expired or is about to is refreshed before a request that uses it;
//   a request answered 401 while a session is held refreshes once and is sent once more.
//   Concurrent requests share one refresh. A refresh the cloud refuses (400, 401, 403) ends the
//   session (event signedOut); a refresh that fails on the way keeps it.
// - A non-2xx answer fails with a CloudFailure carrying the cloud's error text; trouble below
//   HTTP passes through as NetworkFailure.
// - Auth events are delivered from the event loop, after the operation that caused them has
//   returned, to each subscriber in order.
// - The client may be destroyed while its tasks await: they end with "Solicitud cancelada." and
//   touch nothing of it.
class CloudClient : public QObject {
public:
    using AuthListener = std::function<void(const CloudAuthEvent&)>;

    // projectUrl: https, or http for a loopback host (127.0.0.1, ::1, localhost) only, since
    // passwords and tokens travel to it. Fails with a Failure (Spanish message) for any other
    // address and for an empty key. http: a client to send with, which must outlive this one;
    // when null the client makes its own.
    CloudClient(QUrl projectUrl, QString anonKey, std::shared_ptr<SecureStorage> storage,
                HttpClient* http = nullptr, CloudClientOptions options = {}, QObject* parent = nullptr);
    ~CloudClient() override;
    CloudClient(const CloudClient&) = delete;
    CloudClient& operator=(const CloudClient&) = delete;

    // Fails, as the constructor does, when the address may not be used as a project address.
    static void checkProjectUrl(const QUrl& url);

    // Restores the stored session (refreshing it when it has expired or is about to), drops a
    // stored entry that cannot be read, then publishes the initialSession event with the session
    // or none. Never fails. Runs once; later calls return at once.
    QCoro::Task<void> initialize();
    bool isInitialized() const { return initialized_; }

    // POST /auth/v1/signup with the metadata under "data". A session the cloud opens becomes the
    // current one (event signedIn).
    QCoro::Task<CloudSignUpResult> signUp(QString email, QString password,
                                          platform::OrderedJson metadata = platform::OrderedJson::object());
    // POST /auth/v1/token?grant_type=password. The session becomes the current one (signedIn).
    QCoro::Task<CloudSession> signInWithPassword(QString email, QString password);
    // POST /auth/v1/recover: the cloud mails a password-reset link.
    QCoro::Task<void> resetPasswordForEmail(QString email);
    // Ends the session here first (memory, secure store, event signedOut), then POST
    // /auth/v1/logout with its token. Fails only when the cloud answers that call with an error
    // other than not knowing the session any more (401, 403, 404); a call that cannot reach the
    // cloud (offline) does not fail. The session is gone here either way.
    QCoro::Task<void> signOut();
    // Refreshes the current session now (event tokenRefreshed). Fails without a session.
    QCoro::Task<CloudSession> refreshSession();
    // PUT /auth/v1/user with the metadata under "data"; the session's user becomes the answer
    // (event userUpdated). Fails without a session.
    QCoro::Task<CloudUser> updateUser(platform::OrderedJson metadata);

    std::optional<CloudSession> currentSession() const { return session_; }
    // True once the secure store could not be read or written: a session then lasts only
    // until the program closes.
    bool sessionStoreUnavailable() const { return *storeFailed_; }
    bool hasSession() const { return session_.has_value(); }

    // The last event published; none until initialize() has published initialSession (or
    // another event came first).
    std::optional<CloudAuthEvent> latestAuthEvent() const { return latest_; }
    // Calls listener with the latest event first (when there is one), then with every new one,
    // each from the event loop, until unsubscribe(id) or until context is destroyed.
    int subscribe(QObject* context, AuthListener listener);
    void unsubscribe(int id);

    // Whether a table or column name is one the client sends (lower-case letters and "_"); the
    // calls below refuse any other before sending anything.
    static bool isValidName(const QString& name);

    // The table calls below fail with a CloudTableFailure when the table request is answered with
    // another status than 2xx.
    // POST /rest/v1/<table> with "Prefer: resolution=merge-duplicates,return=minimal": inserts
    // the rows, merging into those with the same primary key. rows: an object or an array of
    // objects.
    QCoro::Task<void> upsert(QString table, platform::OrderedJson rows);
    // DELETE /rest/v1/<table>?id=eq.<id>, without a body.
    QCoro::Task<void> deleteWhereIdEq(QString table, QString id);
    // GET /rest/v1/<table>?select=*&<column>=eq.<value>&<column>=gt.<value>..., values
    // URI-encoded, in the order given. Gives the JSON array of the rows.
    QCoro::Task<platform::OrderedJson> select(QString table, QList<CloudFilter> filters = {});

private:
    struct Subscriber {
        int id;
        QPointer<QObject> context;
        AuthListener listener;
        std::shared_ptr<bool> active;
    };

    QUrl endpoint(const QString& path, const QString& query = {}) const;
    HttpHeaders headersFor(const QString& bearer) const;
    QString bearer() const;

    // Sends the request; after the answer touches nothing of this client that has gone.
    QCoro::Task<HttpResponse> exchange(HttpRequest request);
    // An auth call with the anonymous key; the parsed JSON answer (null when empty), or the
    // cloud's failure.
    QCoro::Task<platform::OrderedJson> authCall(QString path, QString query, platform::OrderedJson body);
    QCoro::Task<CloudSession> requestTokens(QString grantType, platform::OrderedJson body);
    // A request under the current session: refreshed first when due, and once more after a 401.
    QCoro::Task<HttpResponse> authorized(HttpRequest request);
    // Refreshes the session whose refresh token is stale, unless it was refreshed or replaced
    // meanwhile; one refresh at a time.
    QCoro::Task<void> refreshOnce(QString staleRefreshToken);
    QCoro::Task<void> refreshIfCurrent(QString staleRefreshToken);

    // Makes session the current one, stores it and publishes change.
    QCoro::Task<void> adopt(CloudSession session, CloudAuthChange change);
    // Writes the current session (or its absence) to the secure store, after earlier writes.
    QCoro::Task<void> persist();
    void publish(CloudAuthChange change, bool sessionRefused = false);

    QUrl projectUrl_;
    QString anonKey_;
    std::shared_ptr<SecureStorage> storage_;
    HttpClient* http_;
    CloudClientOptions options_;

    std::optional<CloudSession> session_;
    quint64 generation_ = 0;  // changes whenever a session is adopted or dropped
    bool initializing_ = false;
    bool initialized_ = false;

    std::optional<CloudAuthEvent> latest_;
    std::vector<Subscriber> subscribers_;
    int nextSubscriberId_ = 1;

    KeyedSerialQueue<int> refreshes_;
    KeyedSerialQueue<int> storeWrites_;
    std::shared_ptr<bool> storeFailed_ = std::make_shared<bool>(false);
    LifetimeGuard guard_;  // last member: gone before an owned HttpClient ends its requests
};

}  // namespace plenora::platform
