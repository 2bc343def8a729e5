// Google's user-info answer as the sign-in reads it: the profile fetched with the authorised
// client, then the account it names.
#include "fuzz_support.h"

#include "features/google_calendar/google_desktop_auth.h"
#include "platform/net/http_client.h"
#include "platform/system/clock.h"

using namespace plenora;

namespace {

QCoro::Task<void> readAccount(std::shared_ptr<GoogleAuthorizedClient> client)
{
    const nlohmann::json profile = co_await GoogleDesktopAuth::fetchUserInfo(client);
    const GoogleAccount account = googleAccountFrom(profile);
    if (account.id.isEmpty()) {
        __builtin_trap();  // an account always has an id, "google-user" at the least
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int status = fuzz::statusFrom(data, size);
    GoogleCredentials valid;
    valid.accessToken = QStringLiteral("token");
    valid.refreshToken = QStringLiteral("refresh");
    valid.expiry = platform::Clock::now().toUTC().addSecs(3600);
    auto client = std::make_shared<GoogleAuthorizedClient>(std::make_shared<platform::HttpClient>(), valid,
                                                           QStringLiteral("id"), QStringLiteral("secret"),
                                                           QUrl(QStringLiteral("https://oauth2.googleapis.com/token")));
    fuzz::answerWith(status, fuzz::bytes(data, size));
    fuzz::run(readAccount(client));
    return 0;
}
