/*
 * Emulates an auth and REST backend on a FakeHttpServer. Every route registered through route()
 * hands its request to State::handle. handle first offers the request to the optional interceptor,
 * then checks the API key and dispatches to signup, token grants, recovery, logout and user calls,
 * or table operations. Users, sessions, tables and counters live in one State guarded by its
 * mutex. Each route lambda holds its own shared_ptr to that State. The public methods lock the
 * same mutex to seed users and rows, change confirmation and token lifetime, revoke tokens and
 * read back what happened.
 */
#include "support/fake_cloud.h"

#include "platform/system/clock.h"

#include <QDateTime>
#include <QUuid>

#include <map>
#include <mutex>
#include <vector>

namespace plenora::test {

namespace {

using Json = FakeCloud::Json;

// handle rejects any apikey header that differs from this value. rest also accepts it as a bearer
// that needs no session.
const QString kAnonKey = QStringLiteral("fake-anon-key-7c1d");

std::string str(const QString& s)
{
    return s.toStdString();
}

// Returns an empty string when the field is missing or is not a string.
QString qstr(const Json& json, const char* name)
{
    const auto it = json.find(name);
    return it != json.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Reads platform::Clock, so a test that controls the clock also controls the created and confirmed
// timestamps.
QString isoNow()
{
    return QDateTime::fromMSecsSinceEpoch(platform::Clock::nowMsecs(), Qt::UTC).toString(Qt::ISODateWithMs);
}

// Id128 gives 32 hex digits with no braces or dashes, so each token is the prefix followed by
// those digits.
QString newToken(const char* prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}

FakeHttpReply jsonReply(int status, const Json& body)
{
    return FakeHttpReply::json(QByteArray::fromStdString(body.dump()), status);
}

FakeHttpReply authError(int status, const char* code, const char* msg)
{
    return jsonReply(status, Json{{"code", status}, {"error_code", code}, {"msg", msg}});
}

FakeHttpReply restError(int status, const char* code, const QString& message)
{
    return jsonReply(status, Json{{"code", code}, {"details", nullptr}, {"hint", nullptr}, {"message", str(message)}});
}

QString bearerOf(const FakeHttpRequest& r)
{
    const QByteArray auth = r.header("Authorization");
    // mid(7) drops the seven characters of "Bearer ". Any other scheme yields an empty token,
    // which sessionByAccess never matches.
    return auth.startsWith("Bearer ") ? QString::fromUtf8(auth.mid(7)) : QString();
}

// Value text of a cell as a filter compares it.
QString cellText(const Json& cell)
{
    // Non-string cells are compared by their JSON text, so the number 5 becomes "5" and true
    // becomes "true".
    return cell.is_string() ? QString::fromStdString(cell.get<std::string>()) : QString::fromStdString(cell.dump());
}

struct Filter {
    QString column;
    QString op;
    QString value;
};

// A missing or null cell never matches. rest lets only eq and gt through, so every op other than
// eq is treated as gt. When both sides are numbers the comparison is numeric: a cell of 10 with
// "gt.9" matches, although the text "10" sorts before "9".
bool matches(const Json& row, const Filter& f)
{
    const auto it = row.find(str(f.column));
    if (it == row.end() || it->is_null()) {
        return false;
    }
    if (f.op == QLatin1String("eq")) {
        return cellText(*it) == f.value;
    }
    bool isNumber = false;
    const double wanted = f.value.toDouble(&isNumber);
    if (it->is_number() && isNumber) {
        return it->get<double>() > wanted;
    }
    return cellText(*it) > f.value;
}

}  // namespace

struct FakeCloud::State {
    struct User {
        QString id;
        QString email;
        QString password;
        Json metadata;
        QString confirmedAt;
        QString createdAt;
    };
    struct Session {
        QString userId;
        QString accessToken;
        QString refreshToken;
        qint64 expiresAtMs = 0;
        bool accessRevoked = false;
        bool refreshRevoked = false;
        bool ended = false;
    };
    struct Table {
        QString primaryKey;
        std::vector<Json> rows;
    };

    // Guards every field below. The public methods lock it, and handle locks it for everything
    // after the interceptor.
    mutable std::mutex mutex;
    std::vector<User> users;
    std::vector<Session> sessions;
    std::map<QString, Table> tables;
    QStringList recoveries;
    // When set, signup confirms the user and returns a session at once. Otherwise it returns only
    // the user, and a password login fails until confirmEmail is called.
    bool autoConfirm = true;
    std::chrono::seconds lifetime{3600};
    // Counts every refresh_token grant request, including those that fail.
    int refreshGrants = 0;
    Interceptor interceptor;

    // Emails are compared case-insensitively, and the first match wins.
    User* userByEmail(const QString& email)
    {
        for (User& u : users) {
            if (u.email.compare(email, Qt::CaseInsensitive) == 0) {
                return &u;
            }
        }
        return nullptr;
    }
    User* userById(const QString& id)
    {
        for (User& u : users) {
            if (u.id == id) {
                return &u;
            }
        }
        return nullptr;
    }
    // The session of a live access token.
    Session* sessionByAccess(const QString& token)
    {
        for (Session& s : sessions) {
            if (!token.isEmpty() && s.accessToken == token) {
                const bool live = !s.ended && !s.accessRevoked && platform::Clock::nowMsecs() < s.expiresAtMs;
                return live ? &s : nullptr;
            }
        }
        return nullptr;
    }

    // An unconfirmed user gets a null email_confirmed_at and a confirmation_sent_at equal to
    // createdAt.
    static Json userJson(const User& u)
    {
        Json json{{"id", str(u.id)},
                  {"aud", "authenticated"},
                  {"role", "authenticated"},
                  {"email", str(u.email)},
                  {"email_confirmed_at", u.confirmedAt.isEmpty() ? Json(nullptr) : Json(str(u.confirmedAt))},
                  {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
                  {"user_metadata", u.metadata},
                  {"created_at", str(u.createdAt)}};
        if (u.confirmedAt.isEmpty()) {
            json["confirmation_sent_at"] = str(u.createdAt);
        }
        return json;
    }

    // Replaces both tokens and clears both revoke flags, but leaves ended as it is. For example, a
    // 3600 s lifetime at clock 1000 ms gives an expiry of 3601000.
    void issue(Session& s)
    {
        s.accessToken = newToken("at-");
        s.refreshToken = newToken("rt-");
        s.expiresAtMs = platform::Clock::nowMsecs() + std::chrono::milliseconds(lifetime).count();
        s.accessRevoked = false;
        s.refreshRevoked = false;
    }

    // expires_in is the current lifetime setting, not the time remaining. expires_at is the expiry
    // in whole seconds.
    Json sessionJson(const Session& s)
    {
        return Json{{"access_token", str(s.accessToken)},
                    {"token_type", "bearer"},
                    {"expires_in", lifetime.count()},
                    {"expires_at", s.expiresAtMs / 1000},
                    {"refresh_token", str(s.refreshToken)},
                    {"user", userJson(*userById(s.userId))}};
    }

    // The session is copied into the vector, so the reply is built from back(), the stored copy.
    Json openSession(const User& u)
    {
        Session s;
        s.userId = u.id;
        issue(s);
        sessions.push_back(s);
        return sessionJson(sessions.back());
    }

    // Metadata that is not an object is replaced by an empty object. A confirmed user gets
    // confirmedAt equal to createdAt.
    QString addUser(const QString& email, const QString& password, Json metadata, bool confirmed)
    {
        User u;
        u.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        u.email = email;
        u.password = password;
        u.metadata = metadata.is_object() ? std::move(metadata) : Json::object();
        u.createdAt = isoNow();
        if (confirmed) {
            u.confirmedAt = u.createdAt;
        }
        users.push_back(u);
        return u.id;
    }

    // The interceptor is copied under the lock and called without it, so an interceptor may call
    // FakeCloud methods that lock the same mutex. A nullopt answer falls through to normal
    // handling.
    FakeHttpReply handle(const FakeHttpRequest& r)
    {
        Interceptor intercept;
        {
            std::lock_guard lock(mutex);
            intercept = interceptor;
        }
        if (intercept) {
            if (std::optional<FakeHttpReply> reply = intercept(r)) {
                return *reply;
            }
        }
        std::lock_guard lock(mutex);
        if (QString::fromUtf8(r.header("apikey")) != kAnonKey) {
            return jsonReply(401, Json{{"message", "Invalid API key"}});
        }
        // An empty body becomes null. Invalid JSON parses to a discarded value without throwing,
        // which fails the is_object checks later on.
        const Json body = r.body.isEmpty() ? Json(nullptr) : Json::parse(r.body.begin(), r.body.end(), nullptr, false);
        // Table, signup, token and recovery paths need only the key. Every other path needs a live
        // access token.
        if (r.path.startsWith(QLatin1String("/rest/v1/"))) {
            return rest(r, body);
        }
        if (r.path == QLatin1String("/auth/v1/signup")) {
            return signup(body);
        }
        if (r.path == QLatin1String("/auth/v1/token")) {
            return token(r, body);
        }
        if (r.path == QLatin1String("/auth/v1/recover")) {
            const QString email = qstr(body, "email");
            if (email.isEmpty()) {
                return authError(422, "validation_failed", "Password recovery requires an email");
            }
            // Every requested email is recorded, whether or not a user has it.
            recoveries.append(email);
            return jsonReply(200, Json::object());
        }
        // What remains is logout and the user endpoint, which answers both GET and PUT.
        Session* s = sessionByAccess(bearerOf(r));
        if (!s) {
            return authError(401, "bad_jwt", "invalid JWT: unable to parse or verify signature, token is expired");
        }
        if (r.path == QLatin1String("/auth/v1/logout")) {
            // An ended session no longer passes sessionByAccess and can no longer refresh. It also
            // stops counting in liveSessions.
            s->ended = true;
            return FakeHttpReply::withStatus(204);
        }
        User* u = userById(s->userId);
        if (r.method == "PUT" && body.is_object()) {
            const auto data = body.find("data");
            if (data != body.end() && data->is_object()) {
                // update merges only top-level keys: each key in data overwrites the same key in
                // the metadata, and the other keys stay.
                u->metadata.update(*data);
            }
        }
        return jsonReply(200, userJson(*u));
    }

    // Checks run in order: JSON shape, email format, duplicate email, then password length. So an
    // existing email with a five-character password is reported as user_already_exists, not
    // weak_password.
    FakeHttpReply signup(const Json& body)
    {
        if (!body.is_object()) {
            return authError(400, "validation_failed", "Invalid JSON");
        }
        const QString email = qstr(body, "email");
        const QString password = qstr(body, "password");
        if (!email.contains(QLatin1Char('@'))) {
            return authError(400, "validation_failed", "Unable to validate email address: invalid format");
        }
        if (userByEmail(email)) {
            return authError(422, "user_already_exists", "User already registered");
        }
        if (password.size() < 6) {
            return authError(422, "weak_password", "Password should be at least 6 characters.");
        }
        const auto data = body.find("data");
        const QString id = addUser(email, password, data != body.end() ? *data : Json::object(), autoConfirm);
        const User& u = *userById(id);
        return jsonReply(200, autoConfirm ? openSession(u) : userJson(u));
    }

    FakeHttpReply token(const FakeHttpRequest& r, const Json& body)
    {
        const QString grant = r.param(QStringLiteral("grant_type"));
        if (!body.is_object()) {
            return authError(400, "validation_failed", "Invalid JSON");
        }
        if (grant == QLatin1String("password")) {
            User* u = userByEmail(qstr(body, "email"));
            if (!u || u->password != qstr(body, "password")) {
                return authError(400, "invalid_credentials", "Invalid login credentials");
            }
            if (u->confirmedAt.isEmpty()) {
                return authError(400, "email_not_confirmed", "Email not confirmed");
            }
            return jsonReply(200, openSession(*u));
        }
        if (grant == QLatin1String("refresh_token")) {
            // Counted before the token is checked, so failed refreshes count too.
            ++refreshGrants;
            const QString given = qstr(body, "refresh_token");
            for (Session& s : sessions) {
                if (!given.isEmpty() && s.refreshToken == given && !s.ended && !s.refreshRevoked) {
                    // The same Session entry is rotated, so the old access token stops matching as
                    // well.
                    issue(s);  // rotates: the old refresh token is spent
                    return jsonReply(200, sessionJson(s));
                }
            }
            return jsonReply(400, Json{{"error", "invalid_grant"},
                                       {"error_description", "Invalid Refresh Token: Refresh Token Not Found"}});
        }
        return jsonReply(400, Json{{"error", "unsupported_grant_type"},
                                   {"error_description", "unsupported_grant_type"}});
    }

    FakeHttpReply rest(const FakeHttpRequest& r, const Json& body)
    {
        const QString bearer = bearerOf(r);
        // Accepts the anon key or the access token of a live session; any other bearer gets 401.
        if (bearer != kAnonKey && !sessionByAccess(bearer)) {
            return restError(401, "PGRST301", QStringLiteral("JWT expired"));
        }
        // For example, "/rest/v1/habits" gives "habits". Unknown names get 404 before the method
        // is looked at.
        const QString name = r.path.mid(QStringLiteral("/rest/v1/").size());
        auto t = tables.find(name);
        if (t == tables.end()) {
            return restError(404, "42P01", QStringLiteral("relation \"public.%1\" does not exist").arg(name));
        }
        Table& table = t->second;
        // Inserts go out before the query string is parsed, so filters on a POST are ignored.
        if (r.method == "POST") {
            return insert(r, body, name, table);
        }
        std::vector<Filter> filters;
        // Parts with no '=' and the select parameter are skipped. "id=eq.5" becomes (id, eq, "5"),
        // while a value such as "lt.5" or "5" is answered with 400.
        for (const QByteArray& part : r.rawQuery.split('&')) {
            const qsizetype eq = part.indexOf('=');
            if (part.isEmpty() || eq < 0) {
                continue;
            }
            const QString column = QUrl::fromPercentEncoding(part.left(eq));
            const QString value = QUrl::fromPercentEncoding(part.mid(eq + 1));
            if (column == QLatin1String("select")) {
                continue;
            }
            const qsizetype dot = value.indexOf(QLatin1Char('.'));
            const QString op = value.left(dot);
            if (dot < 0 || (op != QLatin1String("eq") && op != QLatin1String("gt"))) {
                return restError(400, "PGRST100", QStringLiteral("failed to parse filter (%1)").arg(value));
            }
            filters.push_back({column, op, value.mid(dot + 1)});
        }
        // All filters must hold. With no filters, every row is kept.
        const auto keep = [&](const Json& row) {
            return std::all_of(filters.begin(), filters.end(), [&](const Filter& f) { return matches(row, f); });
        };
        if (r.method == "GET") {
            Json out = Json::array();
            for (const Json& row : table.rows) {
                if (keep(row)) {
                    out.push_back(row);
                }
            }
            return jsonReply(200, out);
        }
        if (r.method == "DELETE") {
            // A DELETE with no filter is refused, so a request cannot empty a whole table.
            if (filters.empty()) {
                return restError(400, "21000", QStringLiteral("DELETE requires a WHERE clause"));
            }
            std::erase_if(table.rows, keep);
            return FakeHttpReply::withStatus(204);
        }
        // PATCH is routed for each table but reaches this 405.
        return restError(405, "PGRST117", QStringLiteral("Unsupported HTTP method"));
    }

    FakeHttpReply insert(const FakeHttpRequest& r, const Json& body, const QString& name, Table& table)
    {
        std::vector<Json> incoming;
        if (body.is_object()) {
            incoming.push_back(body);
        } else if (body.is_array() && std::all_of(body.begin(), body.end(), [](const Json& j) { return j.is_object(); })) {
            incoming.assign(body.begin(), body.end());
        } else {
            return restError(400, "PGRST102", QStringLiteral("Empty or invalid json"));
        }
        const QByteArray prefer = r.header("Prefer");
        const bool merge = prefer.contains("resolution=merge-duplicates");
        const std::string pk = str(table.primaryKey);
        for (const Json& row : incoming) {
            const auto same = std::find_if(table.rows.begin(), table.rows.end(), [&](const Json& old) {
                // A row without the primary key, or facing old rows without it, matches nothing
                // and is always appended.
                return row.contains(pk) && old.contains(pk) && old[pk] == row[pk];
            });
            if (same == table.rows.end()) {
                table.rows.push_back(row);
            } else if (merge) {
                same->update(row);
            } else {
                return restError(409, "23505",
                                 QStringLiteral("duplicate key value violates unique constraint \"%1_pkey\"").arg(name));
            }
        }
        if (prefer.contains("return=representation")) {
            // Echoes the rows as sent, not the merged rows now stored.
            return jsonReply(201, Json(incoming));
        }
        return FakeHttpReply::withStatus(201);
    }
};

FakeCloud::FakeCloud(FakeHttpTls tls) : state_(std::make_shared<State>()), server_(tls)
{
    // Each auth path is registered for its method only; the tables are added with addTable's
    // default primary key.
    for (const char* path : {"/auth/v1/signup", "/auth/v1/token", "/auth/v1/recover", "/auth/v1/logout"}) {
        route("POST", QString::fromLatin1(path));
    }
    route("GET", QStringLiteral("/auth/v1/user"));
    route("PUT", QStringLiteral("/auth/v1/user"));
    for (const char* table :
         {"habits", "habit_logs", "goals", "calendar_events", "daily_plans", "budget_entries", "canvas_pages"}) {
        addTable(QString::fromLatin1(table));
    }
}

FakeCloud::~FakeCloud() = default;

void FakeCloud::route(const QByteArray& method, const QString& path)
{
    // The lambda keeps its own shared_ptr, so State lives as long as any handler the server holds.
    std::shared_ptr<State> state = state_;
    server_.on(method, path, FakeHttpHandler([state](const FakeHttpRequest& r) { return state->handle(r); }));
}

QString FakeCloud::anonKey() const
{
    return kAnonKey;
}

QString FakeCloud::addUser(const QString& email, const QString& password, Json metadata, bool confirmed)
{
    std::lock_guard lock(state_->mutex);
    return state_->addUser(email, password, std::move(metadata), confirmed);
}

std::optional<FakeCloud::Json> FakeCloud::user(const QString& email) const
{
    std::lock_guard lock(state_->mutex);
    const State::User* u = state_->userByEmail(email);
    return u ? std::optional<Json>(State::userJson(*u)) : std::nullopt;
}

void FakeCloud::setAutoConfirm(bool on)
{
    std::lock_guard lock(state_->mutex);
    state_->autoConfirm = on;
}

void FakeCloud::confirmEmail(const QString& email)
{
    std::lock_guard lock(state_->mutex);
    if (State::User* u = state_->userByEmail(email)) {
        u->confirmedAt = isoNow();
    }
}

void FakeCloud::setAccessTokenLifetime(std::chrono::seconds lifetime)
{
    std::lock_guard lock(state_->mutex);
    state_->lifetime = lifetime;
}

void FakeCloud::revokeAccessTokens()
{
    std::lock_guard lock(state_->mutex);
    for (State::Session& s : state_->sessions) {
        s.accessRevoked = true;
    }
}

void FakeCloud::revokeRefreshTokens()
{
    std::lock_guard lock(state_->mutex);
    for (State::Session& s : state_->sessions) {
        s.refreshRevoked = true;
    }
}

QStringList FakeCloud::recoveryEmails() const
{
    std::lock_guard lock(state_->mutex);
    return state_->recoveries;
}

int FakeCloud::liveSessions() const
{
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(std::count_if(state_->sessions.begin(), state_->sessions.end(),
                                          [](const State::Session& s) { return !s.ended; }));
}

int FakeCloud::refreshGrants() const
{
    std::lock_guard lock(state_->mutex);
    return state_->refreshGrants;
}

void FakeCloud::addTable(const QString& name, const QString& primaryKey)
{
    {
        std::lock_guard lock(state_->mutex);
        // operator[] creates the table if needed. For an existing table it replaces only the
        // primary key and keeps the rows.
        state_->tables[name].primaryKey = primaryKey;
    }
    const QString path = QStringLiteral("/rest/v1/") + name;
    // All four methods go through handle. rest serves GET, POST and DELETE, and answers PATCH with
    // 405.
    for (const char* method : {"GET", "POST", "DELETE", "PATCH"}) {
        route(method, path);
    }
}

FakeCloud::Json FakeCloud::rows(const QString& table) const
{
    std::lock_guard lock(state_->mutex);
    const auto t = state_->tables.find(table);
    // An unknown table yields an empty array instead of an error.
    return t == state_->tables.end() ? Json::array() : Json(t->second.rows);
}

void FakeCloud::putRow(const QString& table, Json row)
{
    bool known = false;
    {
        std::lock_guard lock(state_->mutex);
        known = state_->tables.count(table) > 0;
    }
    // addTable is called outside the lock because it locks the same mutex itself. The row is
    // appended without any primary-key check.
    if (!known) {
        addTable(table);
    }
    std::lock_guard lock(state_->mutex);
    state_->tables[table].rows.push_back(std::move(row));
}

void FakeCloud::setInterceptor(Interceptor interceptor)
{
    std::lock_guard lock(state_->mutex);
    // Replaces any earlier interceptor; handle copies it under this same lock.
    state_->interceptor = std::move(interceptor);
}

}  // namespace plenora::test
