/*
 * Talks to a cloud project over HTTP: auth calls signed with the anonymous key, and table reads
 * and writes signed with the session's access token. Each request goes through exchange, which
 * applies the timeout and fails with kGone once the client is destroyed; authorized also refreshes
 * the session before it expires and retries once after a 401. The session lives in session_,
 * persist mirrors it to the secure store in call order, and publish queues each change to the
 * subscribers. generation_ rises whenever the signed-in account changes, so initialize drops a
 * restored session if a sign-in or sign-out happened meanwhile.
 */
#include "platform/cloud/cloud_client.h"

#include "platform/async/parsed_json.h"
#include "platform/system/bounded_json.h"
#include "platform/net/loopback_host.h"
#include "platform/net/network_failure.h"
#include "platform/net/query_builder.h"
#include "platform/net/uri_encoding.h"
#include "platform/store/secure_storage.h"
#include "platform/system/debug_log.h"

#include <QMetaObject>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace plenora::platform {

namespace {

using Json = platform::OrderedJson;

// Text of the failure raised when the client was destroyed while a request or store access was
// awaited.
const QString kGone = QStringLiteral("Solicitud cancelada.");
const QString kNoSession = QStringLiteral("No hay ninguna sesión iniciada en la nube.");
const QString kBadAnswer = QStringLiteral("Respuesta no válida de la nube.");

[[noreturn]] void throwGone()
{
    throw Failure(kGone);
}

// The co_return after the throw makes this a coroutine, so the failure travels inside the returned
// task instead of escaping the call that creates it; refreshOnce relies on this to hand the queue
// a task even after the client has gone.
QCoro::Task<void> gone()
{
    throwGone();
    co_return;
}

// The cloud no longer accepts the refresh token: the session cannot be kept.
bool refusesSession(int status)
{
    // Other statuses (a 5xx, a timeout, a network failure) keep the session; only these three drop
    // it.
    return status == 400 || status == 401 || status == 403;
}

// Table and column names come from our own code; anything else is a mistake, never sent.
void checkName(const QString& name, const char* what)
{
    // For example a table named "Notes2" is rejected here, because isValidName allows only
    // lowercase letters and underscores.
    if (!CloudClient::isValidName(name)) {
        throw Failure(QStringLiteral("Nombre de %1 no válido para la nube: \"%2\".")
                          .arg(QString::fromLatin1(what), name));
    }
}

QByteArray dump(const Json& json)
{
    // Compact output (indent -1), non-ASCII kept as UTF-8, and invalid UTF-8 replaced instead of
    // throwing while the body is built.
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The answer's JSON (a large one parsed off the UI thread); null when it is empty.
QCoro::Task<Json> parseBody(QByteArray body)
{
    // A body of only whitespace counts as empty too, so such an answer gives null rather than a
    // parse failure.
    if (body.trimmed().isEmpty()) {
        co_return Json();
    }
    Json json = co_await parseJsonAside<Json>(std::move(body));
    // A discarded value means the text was not JSON or nested too deep; the caller sees the
    // generic bad-answer failure.
    if (json.is_discarded()) {
        throw Failure(kBadAnswer);
    }
    co_return json;
}

// Writes one secure-store entry, or removes it when there is no value. Touches no client, so it
// may run after the client has gone. A failure is logged (never the value) and not raised: the
// session still works for this run.
QCoro::Task<void> writeEntry(std::shared_ptr<SecureStorage> storage, QString key, std::optional<QString> value,
                             std::shared_ptr<bool> failed)
{
    try {
        if (value) {
            co_await storage->write(key, *value);
            // A keychain may take a value and keep nothing (a locked keyring whose unlock prompt
            // was dismissed, or that nobody can unlock, answers a write as done): the session is
            // kept only when it reads back.
            const std::optional<QString> kept = co_await storage->read(key);
            // Comparing the optionals catches both a read that finds nothing and a read that gives
            // a different string.
            if (kept != value) {
                throw Failure(QStringLiteral("el almacén seguro aceptó la sesión pero no la guarda"));
            }
        } else {
            co_await storage->remove(key);
        }
        *failed = false;
    } catch (const std::exception& e) {
        *failed = true;
        debugLog(QStringLiteral("Cloud auth: the session could not be %1 the secure store: %2")
                     .arg(value ? QStringLiteral("saved in") : QStringLiteral("removed from"), failureText(e)));
    }
}

}  // namespace

// The comma expression validates the URL before it is moved into the member, so a bad URL throws
// before anything is stored.
CloudClient::CloudClient(QUrl projectUrl, QString anonKey, std::shared_ptr<SecureStorage> storage,
                         HttpClient* http, CloudClientOptions options, QObject* parent)
    : QObject(parent),
      projectUrl_((checkProjectUrl(projectUrl), std::move(projectUrl))),
      anonKey_(std::move(anonKey)),
      storage_(std::move(storage)),
      http_(http),
      options_(std::move(options))
{
    // A key of only spaces counts as missing.
    if (anonKey_.trimmed().isEmpty()) {
        throw Failure(QStringLiteral("Falta la clave anónima del proyecto en la nube."));
    }
    if (!storage_) {
        throw Failure(QStringLiteral("Falta el almacén seguro para la sesión de la nube."));
    }
    if (!http_) {
        // Created with this client as its QObject parent, so it goes with the client; an
        // HttpClient passed in is not reparented.
        http_ = new HttpClient(this);
    }
}

CloudClient::~CloudClient()
{
    // Deliveries already queued by publish or subscribe check this flag when they run, so none
    // reaches a listener after the client is gone.
    for (Subscriber& s : subscribers_) {
        *s.active = false;
    }
}

void CloudClient::checkProjectUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        throw Failure(QStringLiteral("La dirección del proyecto en la nube no es válida: se necesita una "
                                     "dirección https completa."));
    }
    // Plain http is accepted only for a loopback host; any other scheme, or a URL without a host,
    // fails above.
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host())) {
        throw Failure(QStringLiteral("La dirección del proyecto en la nube debe usar HTTPS (%1): las contraseñas "
                                     "y las sesiones no viajan sin cifrar.")
                          .arg(url.host()));
    }
}

QUrl CloudClient::endpoint(const QString& path, const QString& query) const
{
    QUrl url = projectUrl_;
    QString base = url.path();
    // Trailing slashes are stripped so appending the path gives no double slash: a project path
    // "/api/" plus "/auth/v1/token" becomes "/api/auth/v1/token".
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    url.setPath(base + path);
    url.setFragment(QString());
    // The query is already encoded; tolerant mode keeps its percent-encoding as built.
    url.setQuery(query.isEmpty() ? QString() : query, QUrl::TolerantMode);
    return url;
}

QString CloudClient::bearer() const
{
    // Signed-out requests still authenticate, with the anonymous key as the bearer.
    return session_ ? session_->accessToken : anonKey_;
}

HttpHeaders CloudClient::headersFor(const QString& bearer) const
{
    HttpHeaders headers;
    // The apikey header always carries the anonymous key; only the Authorization header changes
    // with the session.
    headers.set("apikey", anonKey_.toUtf8());
    headers.set("Authorization", "Bearer " + bearer.toUtf8());
    headers.set("Accept", "application/json");
    return headers;
}

QCoro::Task<HttpResponse> CloudClient::exchange(HttpRequest request)
{
    // The error is caught and held so the lifetime check comes first: if the client died during
    // the send, the caller gets kGone whatever the send itself did.
    const auto alive = guard_.token();
    RequestOptions limits;
    limits.total = options_.requestTimeout;
    std::optional<HttpResponse> response;
    std::exception_ptr error;
    try {
        response = co_await http_->send(std::move(request), limits);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) {
        throwGone();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    co_return std::move(*response);
}

QCoro::Task<Json> CloudClient::authCall(QString path, QString query, Json body)
{
    // Auth endpoints are always called with the anonymous key as bearer, never with the session's
    // token.
    HttpRequest request{"POST", endpoint(path, query), headersFor(anonKey_), dump(body)};
    request.headers.set("Content-Type", "application/json");
    const HttpResponse response = co_await exchange(std::move(request));
    if (!response.isSuccess()) {
        // The failure carries the answer's status, which refusesSession later inspects.
        throw CloudFailure::fromResponse(response);
    }
    co_return co_await parseBody(response.body);
}

QCoro::Task<CloudSession> CloudClient::requestTokens(QString grantType, Json body)
{
    // The grant type travels in the encoded query, for example "grant_type=refresh_token"; the
    // credentials go in the JSON body.
    const Json answer = co_await authCall(QStringLiteral("/auth/v1/token"),
                                          QStringLiteral("grant_type=") + encodeUriComponent(grantType), std::move(body));
    std::optional<CloudSession> session = CloudSession::fromJson(answer);
    if (!session) {
        throw Failure(kBadAnswer);
    }
    co_return std::move(*session);
}

QCoro::Task<void> CloudClient::initialize()
{
    // A second call while one is running returns at once without waiting for it, so it does not
    // see the restored session.
    if (initializing_ || initialized_) {
        co_return;
    }
    initializing_ = true;
    const auto alive = guard_.token();
    // Snapshot compared further down: sign-in, sign-out and a refused refresh each raise
    // generation_.
    const quint64 generation = generation_;

    std::optional<QString> stored;
    try {
        stored = co_await storage_->read(options_.storageKey);
    } catch (const std::exception& e) {
        // A read failure is logged and marked in storeFailed_, and the restore goes on as if
        // nothing was stored.
        if (alive) {
            debugLog(QStringLiteral("Cloud auth: the stored session could not be read: ") + failureText(e));
            *storeFailed_ = true;
        }
    }
    if (!alive) {
        throwGone();
    }

    std::optional<CloudSession> restored;
    bool changed = false;  // the store must be written again
    bool refused = false;
    if (stored) {
        restored = CloudSession::fromStored(*stored);
        if (!restored) {
            debugLog(QStringLiteral("Cloud auth: the stored session is not valid and was dropped."));
            // Marked changed so persist removes the unreadable entry, since session_ stays empty.
            changed = true;
        }
    }
    // Only a session about to expire within refreshMargin is refreshed here; a fresher one is
    // restored as stored.
    if (restored && restored->expiresWithin(options_.refreshMargin)) {
        std::optional<CloudSession> fresh;
        std::exception_ptr error;
        try {
            fresh = co_await requestTokens(QStringLiteral("refresh_token"),
                                           Json{{"refresh_token", restored->refreshToken.toStdString()}});
        } catch (...) {
            error = std::current_exception();
        }
        if (!alive) {
            throwGone();
        }
        if (fresh) {
            restored = std::move(fresh);
            changed = true;
        } else {
            try {
                // Rethrown only to sort the failure: a refusal status drops the session, while a
                // network failure or other status keeps the stored session unrefreshed.
                std::rethrow_exception(error);
            } catch (const CloudFailure& f) {
                if (refusesSession(f.status())) {
                    debugLog(QStringLiteral("Cloud auth: the cloud refused the stored session: ") + f.text());
                    restored.reset();
                    changed = true;
                    refused = true;
                } else {
                    debugLog(QStringLiteral("Cloud auth: the stored session was not refreshed: ") + f.text());
                }
            } catch (const std::exception& e) {
                debugLog(QStringLiteral("Cloud auth: the stored session was not refreshed: ") + failureText(e));
            }
        }
    }

    // A sign-in or sign-out while the store was read wins over what was stored.
    refused = refused && generation_ == generation;
    // When the generation moved, the session set meanwhile is left as it is and nothing is
    // written, but initialization still ends and publishes the current state.
    if (generation_ == generation) {
        session_ = std::move(restored);
        if (changed) {
            co_await persist();
            if (!alive) {
                throwGone();
            }
        }
    }
    initialized_ = true;
    initializing_ = false;
    publish(CloudAuthChange::initialSession, refused);
}

QCoro::Task<CloudSignUpResult> CloudClient::signUp(QString email, QString password, Json metadata)
{
    const auto alive = guard_.token();
    // Anything other than an object, null included, is sent as an empty object.
    if (!metadata.is_object()) {
        metadata = Json::object();
    }
    const Json answer = co_await authCall(
        QStringLiteral("/auth/v1/signup"), {},
        Json{{"email", email.toStdString()}, {"password", password.toStdString()}, {"data", metadata}});
    CloudSignUpResult result;
    // When the answer holds a full session the account is signed in at once and adopted like a
    // password sign-in.
    if (std::optional<CloudSession> session = CloudSession::fromJson(answer)) {
        result.user = session->user;
        result.session = session;
        co_await adopt(std::move(*session), CloudAuthChange::signedIn);
        if (!alive) {
            throwGone();
        }
        co_return result;
    }
    // Without a session the cloud answers with the user alone (a confirmation mail is on its way).
    const Json& user = answer.is_object() && answer.contains("user") ? answer["user"] : answer;
    std::optional<CloudUser> parsed = CloudUser::fromJson(user);
    if (!parsed) {
        throw Failure(kBadAnswer);
    }
    result.user = std::move(*parsed);
    co_return result;
}

QCoro::Task<CloudSession> CloudClient::signInWithPassword(QString email, QString password)
{
    const auto alive = guard_.token();
    CloudSession session = co_await requestTokens(
        QStringLiteral("password"), Json{{"email", email.toStdString()}, {"password", password.toStdString()}});
    // Copied because the session itself is moved into adopt.
    CloudSession copy = session;
    co_await adopt(std::move(session), CloudAuthChange::signedIn);
    if (!alive) {
        throwGone();
    }
    co_return copy;
}

QCoro::Task<void> CloudClient::resetPasswordForEmail(QString email)
{
    // The answer is parsed and dropped; only a failing status or a body that is not JSON reaches
    // the caller.
    co_await authCall(QStringLiteral("/auth/v1/recover"), {}, Json{{"email", email.toStdString()}});
}

QCoro::Task<void> CloudClient::signOut()
{
    const auto alive = guard_.token();
    // The local sign-out happens first, before any network call: cleared, generation raised,
    // listeners told, store emptied.
    const std::optional<CloudSession> ending = session_;
    session_.reset();
    ++generation_;
    publish(CloudAuthChange::signedOut);
    co_await persist();
    if (!alive) {
        throwGone();
    }
    if (!ending) {
        co_return;
    }
    // The logout call is signed with the ending session's token, since session_ is already empty.
    HttpRequest request{"POST", endpoint(QStringLiteral("/auth/v1/logout")), headersFor(ending->accessToken), {}};
    std::optional<HttpResponse> answer;
    try {
        // Only a network failure is swallowed; a gone client or another failure still propagates.
        answer = co_await exchange(std::move(request));
    } catch (const NetworkFailure& f) {
        // Offline or unreachable: the sign-out is complete here, and the cloud lets the session's
        // tokens expire by themselves. Nothing to tell the user.
        debugLog(QStringLiteral("Cloud auth: signed out here; the cloud could not be told: ") + f.message());
        co_return;
    }
    const HttpResponse& response = *answer;
    // 401, 403 and 404 count as signed out too; any other unsuccessful status is raised.
    if (!response.isSuccess() && response.statusCode != 401 && response.statusCode != 403 &&
        response.statusCode != 404) {
        throw CloudFailure::fromResponse(response);
    }
}

QCoro::Task<CloudSession> CloudClient::refreshSession()
{
    const auto alive = guard_.token();
    if (!session_) {
        throw Failure(kNoSession);
    }
    co_await refreshOnce(session_->refreshToken);
    if (!alive) {
        throwGone();
    }
    // Checked again because a sign-out may have ended the session while the refresh was awaited.
    if (!session_) {
        throw Failure(kNoSession);
    }
    // May be a session refreshed by another request rather than by this call.
    CloudSession copy = *session_;
    co_return copy;
}

QCoro::Task<CloudUser> CloudClient::updateUser(Json metadata)
{
    const auto alive = guard_.token();
    if (!session_) {
        throw Failure(kNoSession);
    }
    // Left without auth headers: authorized builds them and sets this request's own headers on
    // top.
    HttpRequest request{"PUT", endpoint(QStringLiteral("/auth/v1/user")), {},
                        dump(Json{{"data", metadata.is_object() ? metadata : Json::object()}})};
    request.headers.set("Content-Type", "application/json");
    const HttpResponse response = co_await authorized(std::move(request));
    if (!response.isSuccess()) {
        throw CloudFailure::fromResponse(response);
    }
    const Json answer = co_await parseBody(response.body);
    if (!alive) {
        throwGone();
    }
    std::optional<CloudUser> user = CloudUser::fromJson(answer);
    if (!user) {
        throw Failure(kBadAnswer);
    }
    // The answer belongs to the session only while that account is still signed in.
    if (session_ && session_->user.id == user->id) {
        CloudSession updated = *session_;
        updated.user = *user;
        co_await adopt(std::move(updated), CloudAuthChange::userUpdated);
        if (!alive) {
            throwGone();
        }
    }
    co_return std::move(*user);
}

// Refreshes before sending when the session is near expiry, and after a 401 refreshes once and
// retries once; a 401 that follows the retry is returned as is.
QCoro::Task<HttpResponse> CloudClient::authorized(HttpRequest request)
{
    const auto alive = guard_.token();
    if (session_ && session_->expiresWithin(options_.refreshMargin)) {
        co_await refreshOnce(session_->refreshToken);
        if (!alive) {
            throwGone();
        }
    }
    // Captured before sending, so a refresh after a 401 targets the session that made this
    // request; if another request already replaced it, refreshIfCurrent does nothing and the retry
    // uses the newer token.
    const QString usedRefreshToken = session_ ? session_->refreshToken : QString();
    const HttpHeaders extra = request.headers;
    request.headers = headersFor(bearer());
    // The caller's headers (Content-Type, Prefer) are set after the standard ones, and the request
    // keeps them for the retry.
    for (const auto& [name, value] : extra.fields()) {
        request.headers.set(name, value);
    }
    // Passed by copy because the request is reused for the retry.
    HttpResponse response = co_await exchange(request);
    // Signed-out requests are never retried: there is no refresh token to use.
    if (response.statusCode != 401 || usedRefreshToken.isEmpty()) {
        co_return response;
    }
    co_await refreshOnce(usedRefreshToken);
    if (!alive) {
        throwGone();
    }
    // No session after the refresh: the original 401 answer is returned.
    if (!session_) {
        co_return response;
    }
    request.headers.set("Authorization", "Bearer " + session_->accessToken.toUtf8());
    co_return co_await exchange(std::move(request));
}

QCoro::Task<void> CloudClient::refreshOnce(QString staleRefreshToken)
{
    const auto alive = guard_.token();
    // A single lane (key 0), so refreshes run one at a time in call order; the lambda checks alive
    // when its turn comes, since the client may have gone while it waited.
    co_await refreshes_.run<void>(0, [this, alive, staleRefreshToken]() {
        return alive ? refreshIfCurrent(staleRefreshToken) : gone();
    });
}

QCoro::Task<void> CloudClient::refreshIfCurrent(QString staleRefreshToken)
{
    // For example two requests both get a 401 with token R1: the first refreshes to R2, and the
    // second finds R2 here and returns, retrying with the new access token.
    if (!session_ || session_->refreshToken != staleRefreshToken) {
        co_return;  // refreshed by another request meanwhile, or replaced
    }
    const auto alive = guard_.token();
    std::optional<CloudSession> fresh;
    std::exception_ptr error;
    try {
        fresh = co_await requestTokens(QStringLiteral("refresh_token"),
                                       Json{{"refresh_token", staleRefreshToken.toStdString()}});
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) {
        throwGone();
    }
    // Recomputed after the await, since a sign-out or sign-in may have replaced the session
    // meanwhile.
    const bool stillCurrent = session_ && session_->refreshToken == staleRefreshToken;
    if (error) {
        bool refused = false;
        try {
            std::rethrow_exception(error);
        } catch (const CloudFailure& f) {
            refused = refusesSession(f.status());
        } catch (...) {
        }
        // The session is dropped only on a refusal of the session still in use; the failure
        // reaches the caller in every case.
        if (refused && stillCurrent) {
            debugLog(QStringLiteral("Cloud auth: the cloud refused the session; signed out."));
            session_.reset();
            ++generation_;
            publish(CloudAuthChange::signedOut, true);
            co_await persist();
        }
        std::rethrow_exception(error);
    }
    // Tokens for a session that was replaced meanwhile are dropped.
    if (stillCurrent) {
        co_await adopt(std::move(*fresh), CloudAuthChange::tokenRefreshed);
    }
}

QCoro::Task<void> CloudClient::adopt(CloudSession session, CloudAuthChange change)
{
    // A refresh or a user update keeps the same account, so only a sign-in raises the generation.
    const bool sameAccount = change == CloudAuthChange::tokenRefreshed || change == CloudAuthChange::userUpdated;
    session_ = std::move(session);
    if (!sameAccount) {
        ++generation_;
    }
    // Listeners are told before the store write, which may be slow.
    publish(change);
    co_await persist();
}

QCoro::Task<void> CloudClient::persist()
{
    // The value is taken now and captured by copy, so a later session change does not alter this
    // write; the lambda holds no pointer to the client.
    std::optional<QString> value;
    if (session_) {
        value = session_->toStored();
    }
    // One lane, so writes reach the store in call order and the last call's value is what stays.
    co_await storeWrites_.run<void>(0, [storage = storage_, key = options_.storageKey, value, failed = storeFailed_]() {
        return writeEntry(storage, key, value, failed);
    });
}

void CloudClient::publish(CloudAuthChange change, bool sessionRefused)
{
    // Kept so a later subscriber gets the current state; subscribers whose context is gone or who
    // unsubscribed are removed here.
    latest_ = CloudAuthEvent{change, session_, sessionRefused};
    subscribers_.erase(std::remove_if(subscribers_.begin(), subscribers_.end(),
                                      [](const Subscriber& s) { return !s.context || !*s.active; }),
                       subscribers_.end());
    for (const Subscriber& s : subscribers_) {
        // A queued call runs later in the context's thread, never inside publish, so a listener
        // may call back into the client; the event is a copy of this state.
        QMetaObject::invokeMethod(
            s.context.data(),
            [listener = s.listener, active = s.active, event = *latest_]() {
                // Checked when the call runs, so an unsubscribe between publish and delivery
                // suppresses it.
                if (*active) {
                    listener(event);
                }
            },
            Qt::QueuedConnection);
    }
}

int CloudClient::subscribe(QObject* context, AuthListener listener)
{
    // Without a context the client itself is the context; ids start from nextSubscriberId_ and are
    // not reused.
    Subscriber s{nextSubscriberId_++, QPointer<QObject>(context ? context : this), std::move(listener),
                 std::make_shared<bool>(true)};
    // A new subscriber is told the latest event at once, queued like any other.
    if (latest_) {
        QMetaObject::invokeMethod(
            s.context.data(),
            [listener = s.listener, active = s.active, event = *latest_]() {
                if (*active) {
                    listener(event);
                }
            },
            Qt::QueuedConnection);
    }
    subscribers_.push_back(std::move(s));
    return subscribers_.back().id;
}

void CloudClient::unsubscribe(int id)
{
    // Only the flag is cleared; the entry goes at the next publish, and an unknown id changes
    // nothing.
    for (Subscriber& s : subscribers_) {
        if (s.id == id) {
            *s.active = false;
        }
    }
}

bool CloudClient::isValidName(const QString& name)
{
    // Non-empty, lowercase ASCII letters and underscores only: "user_notes" passes, "notes2" and
    // "" fail.
    static const QRegularExpression pattern(QStringLiteral("^[a-z_]+$"));
    return pattern.match(name).hasMatch();
}

QCoro::Task<void> CloudClient::upsert(QString table, Json rows)
{
    checkName(table, "tabla");
    // One object, or a non-empty array whose items are all objects; [] and [1] are rejected before
    // any request.
    const bool valid = rows.is_object() ||
                       (rows.is_array() && !rows.empty() &&
                        std::all_of(rows.begin(), rows.end(), [](const Json& r) { return r.is_object(); }));
    if (!valid) {
        throw Failure(QStringLiteral("Filas no válidas para la tabla \"%1\".").arg(table));
    }
    HttpRequest request{"POST", endpoint(QStringLiteral("/rest/v1/") + table), {}, dump(rows)};
    request.headers.set("Content-Type", "application/json");
    // merge-duplicates makes the insert update existing rows; return=minimal leaves the answer
    // body unused.
    request.headers.set("Prefer", "resolution=merge-duplicates,return=minimal");
    const HttpResponse response = co_await authorized(std::move(request));
    if (!response.isSuccess()) {
        throw CloudTableFailure(CloudFailure::fromResponse(response));
    }
}

QCoro::Task<void> CloudClient::deleteWhereIdEq(QString table, QString id)
{
    checkName(table, "tabla");
    // The filter matches one id exactly: id "42" gives id=eq.42.
    const QString query = QueryBuilder().add(QStringLiteral("id"), QStringLiteral("eq.") + id).toString();
    HttpRequest request{"DELETE", endpoint(QStringLiteral("/rest/v1/") + table, query), {}, {}};
    request.headers.set("Prefer", "return=minimal");
    const HttpResponse response = co_await authorized(std::move(request));
    if (!response.isSuccess()) {
        throw CloudTableFailure(CloudFailure::fromResponse(response));
    }
}

QCoro::Task<Json> CloudClient::select(QString table, QList<CloudFilter> filters)
{
    checkName(table, "tabla");
    QueryBuilder query;
    query.add(QStringLiteral("select"), QStringLiteral("*"));
    for (const CloudFilter& f : filters) {
        checkName(f.column, "columna");
        // Every operator other than Gt is sent as equality: column "updated_at", Gt, value "5"
        // gives updated_at=gt.5.
        const QString op = f.op == CloudFilter::Op::Gt ? QStringLiteral("gt.") : QStringLiteral("eq.");
        query.add(f.column, op + f.value);
    }
    HttpRequest request{"GET", endpoint(QStringLiteral("/rest/v1/") + table, query.toString()), {}, {}};
    const HttpResponse response = co_await authorized(std::move(request));
    if (!response.isSuccess()) {
        throw CloudTableFailure(CloudFailure::fromResponse(response));
    }
    Json rows = co_await parseBody(response.body);
    // An empty body parses to null and fails here too.
    if (!rows.is_array()) {
        throw Failure(kBadAnswer);
    }
    co_return rows;
}

}  // namespace plenora::platform
