// Google's token endpoint (renewing an expired access token) and its user-info answer.
#include "fuzz_support.h"

#include "features/google_calendar/google_desktop_auth.h"
#include "platform/net/http_client.h"
#include "platform/system/clock.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int status = fuzz::statusFrom(data, size);
    GoogleCredentials expired;
    expired.accessToken = QStringLiteral("old");
    expired.refreshToken = QStringLiteral("refresh");
    expired.expiry = platform::Clock::now().toUTC().addSecs(-60);
    auto client = std::make_shared<GoogleAuthorizedClient>(std::make_shared<platform::HttpClient>(), expired,
                                                           QStringLiteral("id"), QStringLiteral("secret"),
                                                           QUrl(QStringLiteral("https://oauth2.googleapis.com/token")));
    fuzz::answerWith(status, fuzz::bytes(data, size));
    // The renewal reads the token answer; the request after it and the profile read the same bytes.
    fuzz::run(client->get(QUrl(QStringLiteral("https://www.googleapis.com/calendar/v3/users/me/calendarList"))));
    (void)client->credentials().expiry.isValid();
    fuzz::run(GoogleDesktopAuth::fetchUserInfo(client));
    return 0;
}
