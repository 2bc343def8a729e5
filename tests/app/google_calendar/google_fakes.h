#pragma once
// A fake Google (token, user info and Calendar v3 on a loopback server) and a fake browser: the
// URL launcher reads the consent address it is asked to open and calls the app's listener the
// way Google's redirect would.

#include "core/config/app_config.h"
#include "core/config/service_settings.h"
#include "platform/net/http_client.h"
#include "platform/system/url_launcher.h"
#include "support/fake_http_server.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QTimer>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace plenora::test {

inline const QString kClientId = QStringLiteral("client-id-123.apps");
inline const QString kClientSecret = QStringLiteral("CLIENT-SECRET-xyz");
inline const QString kAuthCode = QStringLiteral("4/CODE-abc");
inline const QString kAccessToken = QStringLiteral("ACCESS-TOKEN-1");
inline const QString kRefreshToken = QStringLiteral("REFRESH-TOKEN-2");

// What the fake browser sends back to the listener, given the consent address's query.
struct BrowserPlay {
    QByteArray method = "GET";
    // The redirect's query; by default Google's answer to a granted consent.
    std::function<QString(const QUrlQuery& consent)> query = [](const QUrlQuery& consent) {
        return QStringLiteral("state=") + consent.queryItemValue(QStringLiteral("state"), QUrl::FullyEncoded) +
               QStringLiteral("&code=") + QString::fromLatin1(QUrl::toPercentEncoding(kAuthCode)) +
               QStringLiteral("&scope=email");
    };
    bool openBrowser = true;     // false: the launcher reports it could not open the address
    bool answerConsent = true;   // false: the user never comes back
    // The loopback address the browser goes to for "localhost".
    QString host = QStringLiteral("127.0.0.1");
    // Requests that reach the listener first, in order (method, path and query; "{state}" stands
    // for the consent's state): a favicon, a port probe, a forged redirect.
    QList<QPair<QByteArray, QString>> strays;
    // Runs with the listener's port when the consent page opens.
    std::function<void(quint16 port)> onConsent;
};

class FakeBrowser : public platform::UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(QUrl) override { co_return true; }
    QCoro::Task<bool> launch(QUrl url) override
    {
        opened.append(url);
        if (!play.openBrowser) {
            co_return false;
        }
        const QUrlQuery consent(url);
        const QUrl redirectUri(consent.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        if (play.onConsent && redirectUri.port() > 0) {
            play.onConsent(quint16(redirectUri.port()));
        }
        if (play.answerConsent && url.path() != QStringLiteral("/calendar/u/0/r")) {
            QUrl redirect = redirectUri;
            redirect.setHost(play.host);
            QList<platform::HttpRequest> strays;
            for (const auto& [method, target] : play.strays) {
                QString t = target;
                t.replace(QStringLiteral("{state}"), consent.queryItemValue(QStringLiteral("state"), QUrl::FullyEncoded));
                platform::HttpRequest stray;
                stray.method = method;
                stray.url = QUrl(redirect.toString(QUrl::RemovePath | QUrl::RemoveQuery) + t, QUrl::StrictMode);
                strays.append(stray);
            }
            redirect.setQuery(play.query(consent), QUrl::StrictMode);
            platform::HttpRequest request;
            request.method = play.method;
            request.url = redirect;
            // After the launch has returned, as a browser would.
            QTimer::singleShot(0, http.get(), [this, strays, request]() { keep(strays, request); });
        }
        co_return true;
    }

    QUrlQuery consent(int i = 0) const { return QUrlQuery(opened.value(i)); }

    BrowserPlay play;
    QList<QUrl> opened;
    std::optional<platform::HttpResponse> browserSaw;
    QList<int> straysSaw;  // the status each stray got (0: no answer)
    std::unique_ptr<platform::HttpClient> http = std::make_unique<platform::HttpClient>();

private:
    QCoro::Task<void> keep(QList<platform::HttpRequest> strays, platform::HttpRequest request)
    {
        for (platform::HttpRequest& stray : strays) {
            try {
                straysSaw.append((co_await http->send(std::move(stray))).statusCode);
            } catch (...) {
                straysSaw.append(0);
            }
        }
        try {
            browserSaw = co_await http->send(std::move(request));
        } catch (...) {
            browserSaw = platform::HttpResponse{};
        }
    }
};

// Google's token, user-info and Calendar endpoints.
class FakeGoogle {
public:
    FakeGoogle()
    {
        server.on("POST", QStringLiteral("/token"), [this](const FakeHttpRequest&) {
            QMutexLocker lock(&mutex);
            return tokenReply;
        });
        server.on("GET", QStringLiteral("/oauth2/v2/userinfo"), [this](const FakeHttpRequest&) {
            QMutexLocker lock(&mutex);
            return profileReply;
        });
        server.on("GET", QStringLiteral("/calendar/v3/calendars/primary/events"), [this](const FakeHttpRequest&) {
            QMutexLocker lock(&mutex);
            return FakeHttpReply::json(QByteArray::fromStdString(events.dump()), eventsStatus);
        });
        server.on("POST", QStringLiteral("/calendar/v3/calendars/primary/events"), [this](const FakeHttpRequest&) {
            QMutexLocker lock(&mutex);
            ++created;
            return FakeHttpReply::json(QByteArray::fromStdString(
                nlohmann::json{{"id", "created-" + std::to_string(created)}}.dump()));
        });
    }

    void install()
    {
        ServiceSettings::set(ServiceSettings::Key::GoogleAuthUrl, server.url(QStringLiteral("/o/oauth2/v2/auth")).toString());
        ServiceSettings::set(ServiceSettings::Key::GoogleTokenUrl, server.url(QStringLiteral("/token")).toString());
        ServiceSettings::set(ServiceSettings::Key::GoogleApiUrl, server.baseUrl().toString());
        ServiceSettings::set(ServiceSettings::Key::GoogleCalendarWebUrl, server.baseUrl().toString());
    }

    void setProfile(const nlohmann::json& profile, int status = 200)
    {
        QMutexLocker lock(&mutex);
        profileReply = FakeHttpReply::json(QByteArray::fromStdString(profile.dump()), status);
    }
    void setToken(FakeHttpReply reply)
    {
        QMutexLocker lock(&mutex);
        tokenReply = std::move(reply);
    }
    void setEvents(nlohmann::json items, int status = 200)
    {
        QMutexLocker lock(&mutex);
        events = nlohmann::json{{"kind", "calendar#events"}, {"items", std::move(items)}};
        eventsStatus = status;
    }

    static FakeHttpReply grantedToken()
    {
        return FakeHttpReply::json(QByteArray::fromStdString(
            nlohmann::json{{"access_token", kAccessToken.toStdString()},
                           {"expires_in", 3599},
                           {"refresh_token", kRefreshToken.toStdString()},
                           {"scope", "email https://www.googleapis.com/auth/calendar"},
                           {"token_type", "Bearer"}}
                .dump()));
    }

    QMutex mutex;
    FakeHttpReply tokenReply = grantedToken();
    FakeHttpReply profileReply = FakeHttpReply::json(
        R"({"id":"1077","email":"ana@example.com","verified_email":true,"name":"Ana Pérez"})");
    nlohmann::json events = nlohmann::json{{"items", nlohmann::json::array()}};
    int eventsStatus = 200;
    int created = 0;
    FakeHttpServer server;
};

// The base64url SHA-256 of a verifier, as the consent address carries it.
inline QString challengeOf(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace plenora::test
