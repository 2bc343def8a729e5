/*
 * Performs Google's OAuth sign-in for a desktop app with a loopback redirect and a PKCE challenge,
 * then wraps the tokens in a client that signs API requests. runSignIn drops any earlier session,
 * and runConsent opens the browser, waits on a ConsentListener and exchanges the code for
 * credentials. A GoogleAuthorizedClient is then built and fetches the profile that fills the
 * account. The client adds the bearer token to each request, renewing it near expiry or after a
 * 401. A GoogleSignInStop shared with cancelSignIn interrupts the run from outside, and a
 * SingleFlight makes concurrent signIn calls share one run.
 */
#include "features/google_calendar/google_desktop_auth.h"

#include "core/config/app_config.h"
#include "core/config/service_settings.h"
#include "features/google_calendar/consent_listener.h"
#include "platform/async/parsed_json.h"
#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "platform/system/url_launcher.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace plenora {

using nlohmann::json;

namespace {

// The longest lifetime a token answer is taken at its word for (a hundred years).
constexpr qint64 kLongestTokenLifeSecs = 36'525LL * 24 * 3600;

// A token this close to its expiry is renewed before it is used.
constexpr qint64 kRenewMarginSecs = 60;

QString withTrailingSlash(QString base)
{
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base + QLatin1Char('/');
}

// Random text of the unreserved set (base64url without padding) from the system's CSPRNG.
QString randomUrlSafeText(int bytes)
{
    // Base64url without padding turns n bytes into ceil(4n/3) characters: 32 bytes give 43 and 48
    // give 64.
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator* rng = QRandomGenerator::system();
    for (int i = 0; i < bytes; ++i) {
        // bounded(256) yields 0 to 255, one full byte each time.
        raw[i] = char(rng->bounded(256));
    }
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Integers are accepted and turned into decimal text, so a numeric id or code is still read; other
// types give none.
std::optional<QString> textOf(const json& object, const char* key)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return QString::fromStdString(it->get<std::string>());
    }
    if (it->is_number_integer()) {
        return QString::number(it->get<long long>());
    }
    return std::nullopt;
}

std::optional<GoogleRequestLimits>& defaultLimitsOverride()
{
    // A function-local static set by setDefaultRequestLimitsForTesting and read by each
    // GoogleDesktopAuth constructor; instances that already exist keep their limits.
    static std::optional<GoogleRequestLimits> limits;
    return limits;
}

platform::RequestOptions within(std::chrono::milliseconds limit)
{
    platform::RequestOptions options;
    // Only the total time of a request is bounded.
    options.total = limit;
    return options;
}

// The answer's object (a large answer is parsed off the UI thread); null for anything else.
QCoro::Task<json> parseObject(QByteArray body)
{
    json parsed = co_await platform::parseJsonAside<json>(std::move(body));
    // A non-object answer becomes null JSON, on which textOf gives none for every key.
    if (parsed.is_discarded() || !parsed.is_object()) {
        co_return json();
    }
    co_return parsed;
}

QByteArray formBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) {
            body += '&';
        }
        // Names and values are percent-encoded, so the pair "a b" and "c&d" becomes "a%20b=c%26d".
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

// An outside error code, kept short and on one line before it becomes part of a message.
QString shortCode(QString code)
{
    // simplified() folds newlines and runs of spaces into single spaces; the result is then cut to
    // 120 characters.
    code = code.simplified();
    if (code.size() > 120) {
        code.truncate(120);
    }
    return code;
}

QUrl requireServiceUrl(ServiceSettings::Key key)
{
    const QUrl url = ServiceSettings::url(key);
    // A rejected address stops the request before it is built, with a message naming the settings
    // key.
    if (!ServiceSettings::isAllowedServiceUrl(url)) {
        throw Failure(QStringLiteral("La dirección %1 no es válida: se necesita https.")
                          .arg(QString::fromLatin1(ServiceSettings::name(key))));
    }
    return url;
}

// The token endpoint's answer as credentials; its refusal keeps only Google's error code.
GoogleCredentials credentialsFrom(const platform::HttpResponse& response, const json& body, const QString& what)
{
    // Anything but 200 is a refusal: an answer of {"error":"invalid_grant"} gives "what
    // (invalid_grant).", and without an error field the status number is used instead.
    if (response.statusCode != 200) {
        QString code = textOf(body, "error").value_or(QString());
        if (code.isEmpty()) {
            code = QString::number(response.statusCode);
        }
        throw Failure(what + QStringLiteral(" (") + shortCode(code) + QStringLiteral(")."));
    }
    GoogleCredentials credentials;
    credentials.accessToken = textOf(body, "access_token").value_or(QString());
    if (credentials.accessToken.isEmpty()) {
        throw Failure(what + QStringLiteral(": Google no devolvió el token de acceso."));
    }
    credentials.refreshToken = textOf(body, "refresh_token").value_or(QString());
    // Without expires_in the expiry stays unset, and send then renews only after a 401.
    if (const auto it = body.find("expires_in"); it != body.end()) {
        // Held to [0, a hundred years] before the cast: a negative lifetime is already over.
        if (const auto secs = platform::clampedInteger(*it, 0, kLongestTokenLifeSecs)) {
            // expires_in 3599 gives an expiry 3599 seconds from now, in UTC.
            credentials.expiry = platform::Clock::now().toUTC().addSecs(*secs);
        }
    }
    // Google's scope field is one space-separated string.
    credentials.scopes = textOf(body, "scope").value_or(QString()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return credentials;
}

QCoro::Task<GoogleCredentials> exchangeCode(std::shared_ptr<platform::HttpClient> http, QString code, QString clientId,
                                            QString clientSecret, QString redirect, QString verifier,
                                            std::chrono::milliseconds limit)
{
    const QUrl tokenUrl = requireServiceUrl(ServiceSettings::Key::GoogleTokenUrl);
    platform::HttpHeaders headers;
    headers.set("Content-Type", "application/x-www-form-urlencoded");
    headers.set("Accept", "application/json");
    // The redirect must be the same one sent in the consent address, and the verifier is the one
    // whose hash went out as the challenge.
    const QByteArray body = formBody({{QStringLiteral("code"), code},
                                      {QStringLiteral("client_id"), clientId},
                                      {QStringLiteral("client_secret"), clientSecret},
                                      {QStringLiteral("redirect_uri"), redirect},
                                      {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                      {QStringLiteral("code_verifier"), verifier}});
    const platform::HttpResponse response = co_await http->post(tokenUrl, body, headers, within(limit));
    const json answer = co_await parseObject(response.body);
    co_return credentialsFrom(response, answer, QStringLiteral("Google rechazó el código de autorización"));
}

}  // namespace

// How a sign-in under way is told to stop (GoogleDesktopAuth::cancelSignIn): the flag, checked
// after every wait, and the consent listener while one waits for the browser.
struct GoogleSignInStop {
    // Set by cancelSignIn and checked by runConsent and runSignIn after each wait.
    bool stopped = false;
    // Points at the listener only while runConsent waits on the browser; it is cleared on every
    // path before the listener is destroyed.
    ConsentListener* listening = nullptr;
};

namespace {

const QString kStopped = QStringLiteral("Se dejó de esperar a Google.");

void throwIfStopped(const GoogleSignInStop& stop)
{
    if (stop.stopped) {
        throw Failure(kStopped);
    }
}

// The consent in the browser and the code exchange; the listener is closed on every path.
QCoro::Task<GoogleCredentials> runConsent(QString clientId, QString clientSecret, QStringList scopes,
                                          std::shared_ptr<platform::HttpClient> http, std::chrono::milliseconds bound,
                                          std::chrono::milliseconds tokenLimit, std::shared_ptr<GoogleSignInStop> stop)
{
    // The state ties the browser's redirect to this sign-in; the listener answers 404 to any other
    // state.
    const QString state = randomUrlSafeText(32);  // 43 characters
    auto listener = std::make_unique<ConsentListener>();
    if (!listener->listen(state)) {
        throw Failure(QStringLiteral("No se pudo escuchar la respuesta de Google en este equipo."));
    }
    // The port is the one the system picked when the listener started.
    const QString redirect = QStringLiteral("http://localhost:%1").arg(listener->port());
    const QString verifier = randomUrlSafeText(48);  // 64 characters
    // S256 challenge: base64url of the verifier's SHA-256, whose 32-byte digest gives 43
    // characters.
    const QString challenge = QString::fromLatin1(
        QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));

    QUrl authUrl = requireServiceUrl(ServiceSettings::Key::GoogleAuthUrl);
    QUrlQuery query(authUrl);
    query.addQueryItem(QStringLiteral("client_id"), clientId);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("redirect_uri"), redirect);
    query.addQueryItem(QStringLiteral("scope"), scopes.join(QLatin1Char(' ')));
    query.addQueryItem(QStringLiteral("code_challenge"), challenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), state);
    authUrl.setQuery(query);

    // Exposed from before the launch, so a cancel during the launch or the wait can close the
    // listener.
    stop->listening = listener.get();
    const bool launched = co_await platform::UrlLauncher::instance().launch(authUrl);
    // The stop is checked before the launch result, so a cancel during the launch is reported as a
    // stop.
    if (stop->stopped) {
        stop->listening = nullptr;
        throw Failure(kStopped);
    }
    if (!launched) {
        stop->listening = nullptr;
        throw Failure(QStringLiteral("No se pudo abrir el navegador para Google."));
    }
    // Gives none when the bound runs out, and also when cancelSignIn closes the listener;
    // throwIfStopped tells the two apart.
    const std::optional<ConsentRequest> request = co_await listener->waitForRequest(bound);
    stop->listening = nullptr;
    throwIfStopped(*stop);
    if (!request) {
        throw Failure(QStringLiteral("El inicio de sesión con Google no se completó a tiempo."));
    }
    // The listener took only a GET of "/" with this sign-in's state.
    GoogleCredentials credentials;
    try {
        const QUrlQuery& answer = request->query;
        // An error such as access_denied gives "(access_denied)", which friendlyGoogleError maps
        // to the cancelled-sign-in message.
        if (answer.hasQueryItem(QStringLiteral("error"))) {
            throw Failure(QStringLiteral("Google no autorizó el acceso (") +
                          shortCode(answer.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded)) +
                          QStringLiteral(")."));
        }
        const QString code = answer.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        if (code.isEmpty()) {
            throw Failure(QStringLiteral("Google no devolvió el código de autorización."));
        }
        credentials = co_await exchangeCode(http, code, clientId, clientSecret, redirect, verifier, tokenLimit);
        // A cancel during the exchange discards credentials that have already arrived.
        throwIfStopped(*stop);
    } catch (...) {
        // On any failure the browser gets the empty 500 page before the exception goes on;
        // destroying the listener on the way out closes the port.
        listener->answer(false);
        throw;
    }
    listener->answer(true);
    co_return credentials;
}

}  // namespace

GoogleAccount googleAccountFrom(const json& profile)
{
    GoogleAccount account;
    // The id is taken from "id", then from "sub", and falls back to a fixed placeholder, so it is
    // never empty.
    account.id = textOf(profile, "id").value_or(QString());
    if (account.id.isEmpty()) {
        account.id = textOf(profile, "sub").value_or(QString());
    }
    if (account.id.isEmpty()) {
        account.id = QStringLiteral("google-user");
    }
    account.email = textOf(profile, "email").value_or(QString());
    account.name = textOf(profile, "name").value_or(QString());
    return account;
}

QStringList googleCalendarScopes()
{
    return {QStringLiteral("email"), QStringLiteral("https://www.googleapis.com/auth/userinfo.profile"),
            QStringLiteral("https://www.googleapis.com/auth/calendar"),
            QStringLiteral("https://www.googleapis.com/auth/calendar.events")};
}

GoogleAuthorizedClient::GoogleAuthorizedClient(std::shared_ptr<platform::HttpClient> http, GoogleCredentials credentials,
                                               QString clientId, QString clientSecret, QUrl tokenUrl,
                                               GoogleRequestLimits limits)
    : http_(std::move(http)), credentials_(std::move(credentials)), clientId_(std::move(clientId)),
      clientSecret_(std::move(clientSecret)), tokenUrl_(std::move(tokenUrl)), limits_(limits)
{
}

QCoro::Task<platform::HttpResponse> GoogleAuthorizedClient::send(platform::HttpRequest request)
{
    // A closed client refuses every request.
    if (!http_) {
        throw Failure(QStringLiteral("La sesión de Google se cerró."));
    }
    // Renewal needs a refresh token; an expiry 60 seconds away or less is renewed before the
    // request, so one with 45 seconds left is refreshed first.
    const bool canRenew = !credentials_.refreshToken.isEmpty();
    if (canRenew && credentials_.expiry.isValid() &&
        platform::Clock::now().toUTC().secsTo(credentials_.expiry) <= kRenewMarginSecs) {
        co_await refresh();
    }
    // The local copy keeps the HTTP client alive across the awaits even if close() drops http_
    // meanwhile.
    std::shared_ptr<platform::HttpClient> http = http_;
    if (!http) {
        throw Failure(QStringLiteral("La sesión de Google se cerró."));
    }
    // The original request is kept for the retry, because the first copy is moved into send.
    platform::HttpRequest first = request;
    first.headers.set("Authorization", "Bearer " + credentials_.accessToken.toUtf8());
    const platform::RequestOptions options = within(limits_.api);
    platform::HttpResponse response = co_await http->send(std::move(first), options);
    // One retry after a 401, only when renewable and not closed meanwhile; a second 401 is
    // returned to the caller as it is.
    if (response.statusCode == 401 && canRenew && http_) {
        co_await refresh();
        request.headers.set("Authorization", "Bearer " + credentials_.accessToken.toUtf8());
        response = co_await http->send(std::move(request), options);
    }
    co_return response;
}

QCoro::Task<platform::HttpResponse> GoogleAuthorizedClient::get(QUrl url)
{
    platform::HttpRequest request;
    request.url = std::move(url);
    request.headers.set("Accept", "application/json");
    co_return co_await send(std::move(request));
}

QCoro::Task<platform::HttpResponse> GoogleAuthorizedClient::postJson(QUrl url, QByteArray body)
{
    platform::HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers.set("Content-Type", "application/json; charset=utf-8");
    request.headers.set("Accept", "application/json");
    request.body = std::move(body);
    co_return co_await send(std::move(request));
}

// After this, every send throws the closed-session failure.
void GoogleAuthorizedClient::close() { http_.reset(); }

QCoro::Task<void> GoogleAuthorizedClient::refresh()
{
    std::shared_ptr<platform::HttpClient> http = http_;
    platform::HttpHeaders headers;
    headers.set("Content-Type", "application/x-www-form-urlencoded");
    headers.set("Accept", "application/json");
    const QByteArray body = formBody({{QStringLiteral("client_id"), clientId_},
                                      {QStringLiteral("client_secret"), clientSecret_},
                                      {QStringLiteral("refresh_token"), credentials_.refreshToken},
                                      {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}});
    const platform::HttpResponse response = co_await http->post(tokenUrl_, body, headers, within(limits_.token));
    const json answer = co_await parseObject(response.body);
    // A refusal throws here and leaves credentials_ unchanged.
    GoogleCredentials renewed = credentialsFrom(response, answer, QStringLiteral("No se pudo renovar la sesión de Google"));
    if (renewed.refreshToken.isEmpty()) {
        renewed.refreshToken = credentials_.refreshToken;  // Google keeps the one it gave first
    }
    // When the answer has no scope field, the old scopes are kept.
    if (renewed.scopes.isEmpty()) {
        renewed.scopes = credentials_.scopes;
    }
    credentials_ = std::move(renewed);
}

// Limits are fixed at construction from the override, or the defaults when none is set.
GoogleDesktopAuth::GoogleDesktopAuth() : limits_(defaultLimitsOverride().value_or(GoogleRequestLimits{})) {}

void GoogleDesktopAuth::setDefaultRequestLimitsForTesting(std::optional<GoogleRequestLimits> limits)
{
    defaultLimitsOverride() = limits;
}
GoogleDesktopAuth::~GoogleDesktopAuth() = default;

QCoro::Task<GoogleAccount> GoogleDesktopAuth::signIn(QStringList scopes)
{
    // A run that has been told to stop is not joined, since its answer would only be the stop.
    if (flight_.running() && stop_ && stop_->stopped) {
        // A sign-in told to stop is not joined (its answer is its stop): it ends, then a new
        // one starts.
        try {
            // The stopped run is awaited and its failure ignored; the next line then starts a new
            // run.
            co_await flight_.run([this, scopes]() { return runSignIn(scopes); });
        } catch (...) {
        }
    }
    co_return co_await flight_.run([this, scopes]() { return runSignIn(scopes); });
}

QCoro::Task<GoogleAccount> GoogleDesktopAuth::runSignIn(QStringList scopes)
{
    if (!AppConfig::hasGoogleDesktop()) {
        throw Failure(QStringLiteral("Faltan GOOGLE_CLIENT_ID y GOOGLE_CLIENT_SECRET en config.local.json"));
    }
    // Starting a sign-in drops any earlier session first.
    signOut();
    const QString clientId = AppConfig::effectiveGoogleClientId();
    const QString clientSecret = AppConfig::effectiveGoogleClientSecret();
    auto http = std::make_shared<platform::HttpClient>();
    const GoogleRequestLimits limits = limits_;
    auto stop = std::make_shared<GoogleSignInStop>();
    // Replacing stop_ makes cancelSignIn reach only this run.
    stop_ = stop;
    try {
        const GoogleCredentials credentials =
            co_await runConsent(clientId, clientSecret, scopes, http, consentTimeout_, limits.token, stop);
        // credentials_ and client_ are set before the profile fetch, which uses the client; the
        // catch below clears them if anything later fails.
        credentials_ = credentials;
        auto client = std::make_shared<GoogleAuthorizedClient>(
            http, credentials, clientId, clientSecret, ServiceSettings::url(ServiceSettings::Key::GoogleTokenUrl), limits);
        client_ = client;
        const json profile = co_await fetchUserInfo(client);
        throwIfStopped(*stop);
        const GoogleAccount account = googleAccountFrom(profile);
        // account_ is set before the email check; a missing email makes the catch reset it.
        account_ = account;
        if (account.email.isEmpty()) {
            throw Failure(QStringLiteral("Google no devolvió el email del usuario."));
        }
        co_return account;
    } catch (...) {
        // The message is ours: it never carries a token, a code or the secret.
        platform::debugLog(QStringLiteral("GoogleDesktopAuth error: ") + failureText(std::current_exception()));
        // A failed sign-in leaves nothing half signed in: no account, no usable client.
        account_.reset();
        credentials_.reset();
        if (client_) {
            client_->close();
            client_.reset();
        }
        http.reset();
        throw;
    }
}

void GoogleDesktopAuth::cancelSignIn()
{
    // Nothing happens when no sign-in is running.
    if (!stop_ || !flight_.running()) {
        return;
    }
    stop_->stopped = true;
    // Closing the listener ends the browser wait at once, instead of after the consent bound.
    if (ConsentListener* listener = stop_->listening) {
        stop_->listening = nullptr;
        listener->close();  // the wait for the browser ends now
    }
}

void GoogleDesktopAuth::signOut()
{
    account_.reset();
    credentials_.reset();
    // A client still held by a running import or export is left to it; it goes when they end.
    if (client_ && client_.use_count() == 1) {
        client_->close();
    }
    client_.reset();
}

QCoro::Task<nlohmann::json> GoogleDesktopAuth::fetchUserInfo(std::shared_ptr<GoogleAuthorizedClient> client)
{
    const QUrl url(withTrailingSlash(ServiceSettings::value(ServiceSettings::Key::GoogleApiUrl)) +
                   QStringLiteral("oauth2/v2/userinfo"));
    const platform::HttpResponse response = co_await client->get(url);
    // A non-200 status or a non-object answer fails with the status number in the message.
    if (response.statusCode != 200) {
        throw Failure(QStringLiteral("No se pudo leer el perfil de Google (%1).").arg(response.statusCode));
    }
    json profile = co_await parseObject(response.body);
    if (!profile.is_object()) {
        throw Failure(QStringLiteral("No se pudo leer el perfil de Google (%1).").arg(response.statusCode));
    }
    co_return profile;
}

}  // namespace plenora
