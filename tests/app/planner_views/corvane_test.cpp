/*
 * Tests the Corvane page's two buttons, which open the configured CorvaneUrl through the installed
 * UrlLauncher. For each test a recording launcher replaces the installed one, so nothing really
 * opens and calls can be counted. The previous launcher is put back in TearDown. Each click asks
 * canLaunch first, and no launch is expected when it answers false or when the address is not
 * https with a host.
 */
#include "features/corvane/corvane_screen.h"

#include "app/planner_views/planner_fixture.h"
#include "core/config/service_settings.h"
#include "platform/system/url_launcher.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/script_heading.h"

namespace plenora::test {
namespace {

// Records what would have been opened.
class RecordingLauncher : public platform::UrlLauncher {
public:
    // canOpen is the answer canLaunch gives, and asked counts those calls, so a test can check
    // whether the page got as far as asking.
    bool canOpen = true;
    int asked = 0;
    QList<QUrl> launched;
    QCoro::Task<bool> canLaunch(QUrl) override
    {
        ++asked;
        co_return bool(canOpen);
    }
    QCoro::Task<bool> launch(QUrl url) override
    {
        launched.append(url);
        co_return true;
    }
};

class CorvaneTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        launcher = std::make_shared<RecordingLauncher>();
        // install returns the launcher it replaces, which is kept so TearDown can restore it.
        previous = platform::UrlLauncher::install(launcher);
    }
    void TearDown() override
    {
        // Restored before the base teardown, so later tests see the launcher that was installed
        // before this one.
        platform::UrlLauncher::install(previous);
        PlannerTest::TearDown();
    }
    std::shared_ptr<RecordingLauncher> launcher;
    std::shared_ptr<platform::UrlLauncher> previous;
};

TEST_F(CorvaneTest, BothButtonsOpenTheConfiguredAddressEachTime)
{
    ServiceSettings::set(ServiceSettings::Key::CorvaneUrl, QStringLiteral("https://fiscal.example.org/panel"));
    CorvaneScreen* screen = openPage<CorvaneScreen>();
    EXPECT_EQ(screen->heading()->title(), "Corvane");
    EXPECT_EQ(screen->heading()->subtitle(), "Gestión fiscal en línea");
    EXPECT_EQ(screen->browserButton()->toolTip(), "Abrir en navegador");
    ASSERT_NE(screen->openButton(), nullptr);
    // The button names only the host of the configured address.
    EXPECT_EQ(screen->openButton()->text(), "Abrir fiscal.example.org");

    screen->openButton()->click();
    screen->browserButton()->click();
    // Launches finish asynchronously, so the test waits for both. A third click opening again
    // shows the buttons work every time, not only once.
    ASSERT_TRUE(waitUntil([&] { return launcher->launched.size() == 2; }));
    screen->openButton()->click();
    ASSERT_TRUE(waitUntil([&] { return launcher->launched.size() == 3; }));
    for (const QUrl& u : launcher->launched) {
        EXPECT_EQ(u, QUrl("https://fiscal.example.org/panel"));
    }
}

TEST_F(CorvaneTest, NothingOpensWithoutABrowserOrForAnAddressThatIsNotHttps)
{
    CorvaneScreen* screen = openPage<CorvaneScreen>();
    // With no address configured here, the button names the default host.
    EXPECT_EQ(screen->openButton()->text(), "Abrir corvane.com");
    launcher->canOpen = false;
    screen->openButton()->click();
    screen->browserButton()->click();
    // With canOpen false, each click still asks once and nothing is launched.
    ASSERT_TRUE(waitUntil([&] { return launcher->asked == 2; }));
    EXPECT_TRUE(launcher->launched.isEmpty());

    launcher->canOpen = true;
    // None of these addresses reaches canLaunch, so asked stays at 2: a loopback http address, a
    // file path, a script scheme, and https with no host.
    for (const char* address : {"http://127.0.0.1:8080/", "file:///etc/passwd", "javascript:alert(1)", "https://"}) {
        ServiceSettings::set(ServiceSettings::Key::CorvaneUrl, QString::fromLatin1(address));
        await(screen->state()->openExternal());
        EXPECT_TRUE(launcher->launched.isEmpty()) << address;
    }
    EXPECT_EQ(launcher->asked, 2);
}

}  // namespace
}  // namespace plenora::test
