/*
 * Checks the sync badge's look for each sync state, how a month tab sets the selected month and
 * day, and the app shell as a stored guest. ShellTest installs in-memory secure storage and a
 * guest auth mode, and awaits the auth bootstrap before building and showing the app at 1280 by
 * 720. The shell tests then drive navigation through the router and the section bar: first pages
 * of sections, the 720-pixel switch between vertical and horizontal month tabs, full-window pages,
 * and sign-out. A startup test rejects a plain-http update address and then starts once the config
 * file is gone.
 */
#include "app.h"
#include "core/config/app_config.h"
#include "core/config/runtime_config.h"
#include "core/providers/date_providers.h"
#include "core/theme/app_colors.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_repository.h"
#include "features/canvas/canvas_editor_screen.h"
#include "platform/store/preference_store.h"
#include "platform/store/secure_storage.h"
#include "platform/system/clock.h"
#include "platform/system/folders.h"
#include "router/app_router.h"
#include "shared/widgets/month_tab_bar.h"
#include "shared/widgets/sync_status_badge.h"
#include "shell/app_shell.h"
#include "shell/shell_model.h"
#include "startup.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace plenora;
using platform::ProviderContainer;

namespace {

// Syncing shows "Sync" whatever is pending. Offline and error show the message as the tooltip.
// When idle, a pending count becomes the text in butter, and zero shows nothing and "Sincronizado"
// in mint. A message, as in the last case, replaces an idle tooltip.
TEST(SyncBadgeTest, DisplayTable)
{
    struct Case {
        SyncUiState ui;
        int pending;
        std::optional<QString> message;
        const char* icon;
        QColor color;
        QString text;
        QString tooltip;
    };
    const Case cases[] = {
        {SyncUiState::syncing, 3, std::nullopt, "sync", AppColors::lavender, "Sync", "Sync"},
        {SyncUiState::offline, 0, QStringLiteral("Exception: x"), "cloud_off", AppColors::peach, "Offline",
         "Exception: x"},
        {SyncUiState::error, 2, QStringLiteral("Exception: x"), "error", AppColors::blush, "Error", "Exception: x"},
        {SyncUiState::idle, 12, std::nullopt, "cloud_upload", AppColors::butter, "12", "12"},
        {SyncUiState::idle, 0, std::nullopt, "cloud_done", AppColors::mint, "", "Sincronizado"},
        {SyncUiState::idle, 4, QStringLiteral("Modo local"), "cloud_upload", AppColors::butter, "4", "Modo local"},
    };
    for (const Case& c : cases) {
        SyncEngineState s;
        s.uiState = c.ui;
        s.pendingCount = c.pending;
        s.message = c.message;
        const SyncBadgeLook look = syncBadgeLook(s);
        EXPECT_STREQ(look.icon, c.icon);
        EXPECT_EQ(look.color, c.color);
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.tooltip, c.tooltip);
    }
}

// Month is counted from 0. Day 31 clamps to 30 in month 3, to 28 in month 1 of 2025, and to 29 in
// month 1 of 2024, while month 11 keeps 30. Only branch 2 gets the monthly calendar route back;
// the other branches get an empty string.
TEST(MonthTabTest, TheDayFollowsTheMonthAndTheCalendarShowsTheMonthView)
{
    struct Case {
        int year, day, month, branch;
        int dayAfter;
        const char* go;
    };
    const Case cases[] = {
        {2025, 31, 3, 0, 30, ""},  {2025, 31, 1, 3, 28, ""}, {2024, 31, 1, 3, 29, ""},
        {2025, 15, 1, 2, 15, "/calendario/mensual"}, {2025, 30, 11, 4, 30, ""},
    };
    for (const Case& c : cases) {
        // A fresh container for each case keeps one case's selections out of the next.
        ProviderContainer container;
        container.notifier(selectedYearProvider).setState(c.year);
        container.notifier(selectedDayProvider).set(c.day);
        int dateChanges = 0;
        container.listen(selectedDateProvider, nullptr, [&](const QDateTime&) { ++dateChanges; });
        EXPECT_EQ(applyMonthTab(container, c.month, c.branch), QString::fromLatin1(c.go));
        EXPECT_EQ(container.read(selectedMonthProvider), c.month);
        EXPECT_EQ(container.read(selectedDayProvider), c.dayAfter);
        // Month and day may both change, but the selected date notifies at most once.
        EXPECT_LE(dateChanges, 1);
    }
}

// The app for a stored guest, on a temp preference file.
class ShellTest : public test::AppTest {
protected:
    void SetUp() override
    {
        // Storage and the guest auth mode are set before the bootstrap load and before the app is
        // built, so the app comes up as a stored guest.
        setProcessSecureStorage(std::make_shared<platform::MemorySecureStorage>());
        platform::PreferenceStore::shared().setString(QStringLiteral("auth_mode"), QStringLiteral("guest"));
        test::await(AuthBootstrap::load());
        app = std::make_unique<PlenoraApp>(std::make_unique<ProviderContainer>());
        app->resize(1280, 720);
        app->show();
        QApplication::processEvents();
    }
    void TearDown() override { app.reset(); }
    platform::RouterModel& router() { return *app->container().read(routerProvider); }
    AppShell* shell() { return app->findChild<AppShell*>(); }
    // Clicks section button i, then processes events so the navigation has landed before the
    // caller checks it.
    void tapSection(int i)
    {
        shell()->mainColumn()->bar()->button(i)->click();
        QApplication::processEvents();
    }

    std::unique_ptr<PlenoraApp> app;
};

// Each section lands on its first page whatever page is open. Section 2 goes to the yearly
// calendar even from the daily one. The bar marks only the current branch as selected.
TEST_F(ShellTest, AStoredGuestStartsAtHomeAndSectionsLandOnTheirFirstPage)
{
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/"));
    ASSERT_NE(shell(), nullptr);
    router().push(QStringLiteral("/notas"));
    tapSection(0);
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/"));
    router().go(QStringLiteral("/calendario/diario"));
    tapSection(3);
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/presupuesto"));
    tapSection(2);
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/calendario/anual"));
    tapSection(4);
    EXPECT_EQ(router().currentBranch(), 4);
    EXPECT_TRUE(shell()->mainColumn()->bar()->button(4)->isSelected());
    EXPECT_FALSE(shell()->mainColumn()->bar()->button(2)->isSelected());
}

// 720 wide already counts as wide, with the month tabs standing vertical. At 719 they lie
// horizontal.
TEST_F(ShellTest, MonthTabsStandAtTheRightFrom720AndBelowUnder)
{
    app->resize(720, 600);
    QApplication::processEvents();
    EXPECT_TRUE(shell()->isWide());
    EXPECT_EQ(shell()->monthTabs()->orientation(), Qt::Vertical);
    app->resize(719, 600);
    QApplication::processEvents();
    EXPECT_FALSE(shell()->isWide());
    EXPECT_EQ(shell()->monthTabs()->orientation(), Qt::Horizontal);
}

TEST_F(ShellTest, FullWindowPagesSettingsAndBack)
{
    router().go(QStringLiteral("/calendario/semanal"));
    // A month tab tapped from the weekly calendar moves it to the monthly view.
    shell()->onMonthChanged(4);
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/calendario/mensual"));
    auto* settings = shell()->findChild<QAbstractButton*>(QStringLiteral("settingsButton"));
    ASSERT_NE(settings, nullptr);
    settings->click();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/ajustes"));
    EXPECT_FALSE(router().shellShown());
    router().pop();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/calendario/mensual"));
    router().go(QStringLiteral("/juegos"));
    EXPECT_EQ(router().currentBranch(), 4);
    router().push(QStringLiteral("/juegos/sopa"));
    EXPECT_FALSE(router().shellShown());
    // The query id and the path's page type both reach the editor.
    router().push(QStringLiteral("/canvas/dots?id=42"));
    QApplication::processEvents();
    auto* editor = app->findChild<CanvasEditorScreen*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pageType(), QStringLiteral("dots"));
    EXPECT_EQ(editor->pageId(), QStringLiteral("42"));
    // Signing out sends every page to the sign-in page.
    test::await(app->container().notifier(authProvider).signOut());
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/login"));
}

// The working directory moves into the temp directory where the config file is written. It is
// moved back at the end.
TEST(StartupTest, AnInsecureUpdateAddressEndsStartUpWithItsMessageAndNothingElse)
{
    test::TempDir dir;
    test::ProcessState process(dir);
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        QFile f(dir.file(QStringLiteral("config.local.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The block closes the file, so the write is on disk before startup runs.
        f.write(R"({"UPDATE_MANIFEST_URL": "http://updates.example.com/m.json"})");
    }
    StartupResult bad = test::await(runStartup());
    EXPECT_EQ(bad.fatalError, QStringLiteral("UPDATE_MANIFEST_URL debe usar HTTPS en release."));
    EXPECT_EQ(bad.container, nullptr);

    QFile::remove(dir.file(QStringLiteral("config.local.json")));
    // With the file removed, the config is reset so the second startup reads again without the bad
    // address. It then starts unsigned-in.
    RuntimeConfig::resetForTesting();
    StartupResult good = test::await(runStartup());
    EXPECT_FALSE(good.fatalError.has_value());
    ASSERT_NE(good.container, nullptr);
    EXPECT_FALSE(good.container->read(authProvider).isAuthenticated());
    QDir::setCurrent(old);
}

}  // namespace
