#include "features/google_calendar/google_desktop_auth.h"

#include "platform/system/failure.h"

namespace plenora {

QStringList googleCalendarScopes()
{
    return {QStringLiteral("email"), QStringLiteral("https://www.googleapis.com/auth/userinfo.profile"),
            QStringLiteral("https://www.googleapis.com/auth/calendar"),
            QStringLiteral("https://www.googleapis.com/auth/calendar.events")};
}

GoogleAuthorizedClient::GoogleAuthorizedClient(std::shared_ptr<platform::HttpClient> http, GoogleCredentials credentials,
                                               QString clientId, QString clientSecret, QUrl tokenUrl)
    : http_(std::move(http)), credentials_(std::move(credentials)), clientId_(std::move(clientId)),
      clientSecret_(std::move(clientSecret)), tokenUrl_(std::move(tokenUrl))
{
}

QCoro::Task<platform::HttpResponse> GoogleAuthorizedClient::send(platform::HttpRequest request)
{
    if (!http_) {
        throw Failure(QStringLiteral("La sesión de Google se cerró."));
    }
    std::shared_ptr<platform::HttpClient> http = http_;
    request.headers.set("Authorization", "Bearer " + credentials_.accessToken.toUtf8());
    co_return co_await http->send(std::move(request));
}

QCoro::Task<platform::HttpResponse> GoogleAuthorizedClient::get(QUrl url)
{
    platform::HttpRequest request;
    request.url = std::move(url);
    co_return co_await send(std::move(request));
}

QCoro::Task<platform::HttpResponse> GoogleAuthorizedClient::postJson(QUrl url, QByteArray body)
{
    platform::HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers.set("Content-Type", "application/json; charset=utf-8");
    request.body = std::move(body);
    co_return co_await send(std::move(request));
}

void GoogleAuthorizedClient::close() { http_.reset(); }

QCoro::Task<void> GoogleAuthorizedClient::refresh() { co_return; }

GoogleDesktopAuth::GoogleDesktopAuth() = default;
GoogleDesktopAuth::~GoogleDesktopAuth() = default;

QCoro::Task<GoogleAccount> GoogleDesktopAuth::signIn(QStringList scopes)
{
    co_return co_await flight_.run([this, scopes]() { return runSignIn(scopes); });
}

QCoro::Task<GoogleAccount> GoogleDesktopAuth::runSignIn(QStringList scopes)
{
    (void)scopes;
    signOut();
    throw Failure(QStringLiteral("No se pudo abrir el navegador para Google."));
    co_return GoogleAccount{};
}

void GoogleDesktopAuth::signOut()
{
    account_.reset();
    credentials_.reset();
    if (client_ && client_.use_count() == 1) {
        client_->close();
    }
    client_.reset();
}

QCoro::Task<nlohmann::json> GoogleDesktopAuth::fetchUserInfo(std::shared_ptr<GoogleAuthorizedClient> client)
{
    (void)client;
    co_return nlohmann::json::object();
}

}  // namespace plenora
