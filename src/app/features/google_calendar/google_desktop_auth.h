#pragma once

#include "platform/async/single_flight.h"
#include "platform/net/http_client.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

namespace plenora {

// The signed-in Google account.
struct GoogleAccount {
    QString id;     // the profile's "id", else its "sub", else "google-user"
    QString email;  // the profile's "email", else empty
    QString name;   // the profile's "name"; empty when it has none

    bool operator==(const GoogleAccount&) const = default;
};

// The account a user-info profile names (its "id", else "sub", else "google-user"; "email";
// "name"); a field that is neither text nor a whole number counts as missing.
GoogleAccount googleAccountFrom(const nlohmann::json& profile);

// What a consent gives. Held in memory only.
struct GoogleCredentials {
    QString accessToken;
    QDateTime expiry;  // UTC; invalid when the token endpoint gave no lifetime
    QString refreshToken;
    QStringList scopes;
};

// The scopes the app asks for, in the order they are requested.
QStringList googleCalendarScopes();

// The time limits of the requests to Google, each from sending until the whole answer is in.
struct GoogleRequestLimits {
    // The token endpoint: the code exchange and every renewal.
    std::chrono::milliseconds token{std::chrono::seconds(30)};
    // The API: the user's profile, the Calendar list and each event created.
    std::chrono::milliseconds api{std::chrono::seconds(20)};
};

// Sends requests with the current access token and renews it with the refresh token when it has
// expired (or the API answers 401). Once closed, every request fails.
class GoogleAuthorizedClient {
public:
    GoogleAuthorizedClient(std::shared_ptr<platform::HttpClient> http, GoogleCredentials credentials,
                           QString clientId, QString clientSecret, QUrl tokenUrl, GoogleRequestLimits limits = {});

    QCoro::Task<platform::HttpResponse> send(platform::HttpRequest request);
    QCoro::Task<platform::HttpResponse> get(QUrl url);
    QCoro::Task<platform::HttpResponse> postJson(QUrl url, QByteArray body);

    void close();
    bool isClosed() const { return !http_; }
    const GoogleCredentials& credentials() const { return credentials_; }

private:
    QCoro::Task<void> refresh();

    std::shared_ptr<platform::HttpClient> http_;
    GoogleCredentials credentials_;
    QString clientId_;
    QString clientSecret_;
    QUrl tokenUrl_;
    GoogleRequestLimits limits_;
};

struct GoogleSignInStop;

// The desktop Google sign-in: the consent page in the user's browser, the answer on a loopback
// listener, the code exchanged for tokens with PKCE, then the user's profile. Tokens live in
// memory only.
class GoogleDesktopAuth {
public:
    GoogleDesktopAuth();
    ~GoogleDesktopAuth();

    // A new consent each time; calls made while one is under way join it.
    QCoro::Task<GoogleAccount> signIn(QStringList scopes);
    // Forgets the account and the credentials; the client is closed unless a run still uses it.
    void signOut();
    // Ends the sign-in under way, if any: the wait for the browser stops at once, a request
    // already sent is not waited for by anyone who cancelled, and the sign-in fails with
    // nothing signed in.
    void cancelSignIn();

    // GET of the user-info endpoint with the authorised client; 200 gives the profile object.
    static QCoro::Task<nlohmann::json> fetchUserInfo(std::shared_ptr<GoogleAuthorizedClient> client);

    const std::optional<GoogleAccount>& account() const { return account_; }
    std::shared_ptr<GoogleAuthorizedClient> client() const { return client_; }
    bool signInInFlight() const { return flight_.running(); }

    // How long the consent waits for the browser's redirect before it fails.
    void setConsentTimeout(std::chrono::milliseconds bound) { consentTimeout_ = bound; }
    std::chrono::milliseconds consentTimeout() const { return consentTimeout_; }

    // The limits of the sign-ins that start from now on, and of the clients they make.
    void setRequestLimits(GoogleRequestLimits limits) { limits_ = limits; }
    const GoogleRequestLimits& requestLimits() const { return limits_; }
    // Tests: the limits every GoogleDesktopAuth made from now on starts with (none: the usual).
    static void setDefaultRequestLimitsForTesting(std::optional<GoogleRequestLimits> limits);

private:
    QCoro::Task<GoogleAccount> runSignIn(QStringList scopes);

    std::optional<GoogleAccount> account_;
    std::optional<GoogleCredentials> credentials_;
    std::shared_ptr<GoogleAuthorizedClient> client_;
    platform::SingleFlight<GoogleAccount> flight_;
    std::shared_ptr<GoogleSignInStop> stop_;  // of the sign-in under way, or the last one
    std::chrono::milliseconds consentTimeout_{std::chrono::seconds(120)};
    GoogleRequestLimits limits_;
};

}  // namespace plenora
