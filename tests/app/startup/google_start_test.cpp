// A start with a stored Google login, the consent given in the (fake) browser, and a Google whose
// Calendar list never answers: the start goes on at the request's time limit, and the home card
// says why the import did not happen.
#include "app/google_calendar/google_fakes.h"
#include "core/theme/themed_label.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/google_calendar/google_calendar_sync.h"
#include "features/google_calendar/google_desktop_auth.h"
#include "started_app_test.h"

#include <QElapsedTimer>

using namespace plenora;
using namespace std::chrono_literals;

namespace {

class GoogleStartTest : public test::StartedAppTest {
protected:
    void SetUp() override
    {
        StartedAppTest::SetUp();
        previousLauncher = platform::UrlLauncher::install(browser);
        GoogleDesktopAuth::setDefaultRequestLimitsForTesting(GoogleRequestLimits{.token = 5s, .api = 300ms});
    }
    void TearDown() override
    {
        StartedAppTest::TearDown();
        platform::UrlLauncher::install(previousLauncher);
    }

    test::FakeGoogle google;
    std::shared_ptr<test::FakeBrowser> browser = std::make_shared<test::FakeBrowser>();
    std::shared_ptr<platform::UrlLauncher> previousLauncher;
};

TEST_F(GoogleStartTest, ACalendarListThatNeverAnswersHoldsTheStartOnlyForItsLimit)
{
    writeConfig("{\"GOOGLE_CLIENT_ID\": \"" + test::kClientId.toUtf8() + "\", \"GOOGLE_CLIENT_SECRET\": \"" +
                test::kClientSecret.toUtf8() + "\"}");
    auto& prefs = platform::PreferenceStore::shared();
    prefs.setString(QStringLiteral("auth_mode"), QStringLiteral("google"));
    prefs.setString(QStringLiteral("google_email"), QStringLiteral("ana@example.com"));
    prefs.setString(QStringLiteral("google_user_id"), QStringLiteral("1077"));
    google.install();
    google.server.on("GET", QStringLiteral("/calendar/v3/calendars/primary/events"),
                     test::FakeHttpReply::json("{}").withHeadersDelay(5min));

    start();  // within the await's bound, far below the start-up's own bound of 120 s
    EXPECT_EQ(browser->opened.size(), 1);
    EXPECT_EQ(google.server.requests("GET", QStringLiteral("/calendar/v3/calendars/primary/events")).size(), 1);
    ASSERT_EQ(router().currentLocation(), QStringLiteral("/"));
    const QString said = QStringLiteral("No se pudieron importar los eventos de Google: Tiempo de espera agotado: la "
                                        "solicitud a 127.0.0.1 no terminó en 300 ms.");
    EXPECT_EQ(app->container().read(googleCalendarSyncProvider).message, said);
    auto* home = app->findChild<DashboardScreen*>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->googleSubtitleView()->text(), said);
}

}  // namespace
