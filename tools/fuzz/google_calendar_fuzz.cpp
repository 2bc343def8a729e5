// Google Calendar's answers as the import and the export read them: the bytes under test are
// the answer to the event list (the import stores what it reads in the database) and to each
// event insert (the export keeps the Google id it gives). The service is signed in once, through
// its own consent: a browser stand-in answers the loopback listener, Google's token and profile
// answers come from the harness.
#include "fuzz_support.h"

#include "core/config/app_config.h"
#include "data/app_database.h"
#include "features/google_calendar/google_calendar_service.h"
#include "platform/net_stack/qt_http_transport.h"
#include "platform/store/preference_store.h"
#include "platform/system/clock.h"
#include "platform/system/url_launcher.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace plenora;
using namespace std::chrono_literals;

namespace {

QTemporaryDir* folder = nullptr;
AppDatabase* db = nullptr;
GoogleCalendarService* service = nullptr;
const QString kUser = QStringLiteral("google-1077");

// Takes the consent page's address and comes back to the listener with a code, as the browser
// does once the user agrees.
class ConsentingBrowser : public platform::UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(QUrl) override { co_return true; }
    QCoro::Task<bool> launch(QUrl url) override
    {
        const QUrlQuery consent(url);
        QUrl redirect(consent.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        redirect.setHost(QStringLiteral("127.0.0.1"));
        QUrlQuery answer;
        answer.addQueryItem(QStringLiteral("state"), consent.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
        answer.addQueryItem(QStringLiteral("code"), QStringLiteral("code-1"));
        redirect.setQuery(answer);
        QTimer::singleShot(0, [redirect] { comeBack(redirect); });
        co_return true;
    }

private:
    static QCoro::Task<void> comeBack(QUrl redirect)
    {
        static platform::QtHttpTransport transport;
        platform::HttpRequest request;
        request.url = redirect;
        platform::RequestOptions options;
        options.total = 5000ms;
        try {
            co_await transport.run(std::move(request), options, nullptr, {});
        } catch (...) {
        }
    }
};

QCoro::Task<void> addLocalEvent()
{
    co_await db->customStatement(QStringLiteral("DELETE FROM calendar_events"), {}, {QStringLiteral("calendar_events")});
    co_await db->customStatement(
        QStringLiteral("INSERT INTO calendar_events (id, user_id, updated_at, sync_status, title, description, "
                       "atemporal_month, atemporal_day, start_hour, duration_minutes, color, google_event_id) VALUES "
                       "('local-1', ?, ?, 'pending', 'Dentista', 'Llevar la tarjeta', 5, 19, 9, 45, NULL, NULL)"),
        {kUser, platform::Clock::now()}, {QStringLiteral("calendar_events")});
}

void signIn()
{
    // The token answer and the profile are one object: every request gets the same answer.
    fuzz::answerWith(200, R"({"access_token":"a","refresh_token":"r","expires_in":360000,"scope":"x",
"token_type":"Bearer","id":"1077","email":"ana@example.com","name":"Ana"})");
    fuzz::run(service->signIn());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    folder = new QTemporaryDir();
    platform::PreferenceStore::setSharedPathForTesting(folder->filePath(QStringLiteral("prefs.json")));
    AppConfig::applyRuntime(QStringLiteral("fuzz.apps.googleusercontent.com"), QStringLiteral("secret"), {}, {}, {});
    platform::UrlLauncher::install(std::make_shared<ConsentingBrowser>());
    db = new AppDatabase(folder->filePath(QStringLiteral("plenora.sqlite")));
    service = new GoogleCalendarService();
    // The token answer and the profile are one object: every request gets the same answer.
    signIn();
    if (!service->account()) {
        std::fprintf(stderr, "fuzz: the Google sign-in did not end signed in: %s\n",
                     service->lastError().value_or(QString()).toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int status = fuzz::statusFrom(data, size);
    if (status == 401) {
        status = 403;  // a 401 renews the token from the same bytes: the token harness reads those
    }
    fuzz::run(addLocalEvent());
    fuzz::answerWith(status, fuzz::bytes(data, size));
    fuzz::run(service->syncToLocalCalendar(*db, kUser));
    fuzz::run(service->pushLocalEvents(*db, 2025, kUser));
    if (!service->account()) {
        signIn();  // the next input finds the service signed in again
    }
    return 0;
}
