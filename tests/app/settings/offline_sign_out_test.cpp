// Signing out of the cloud with no way to reach it: the user is signed out, and nothing says it
// failed.
#include "app.h"
#include "core/config/app_config.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_repository.h"
#include "features/settings/settings_screen.h"
#include "features/settings/settings_widgets.h"
#include "platform/cloud/cloud_client.h"
#include "platform/store/preference_store.h"
#include "platform/store/secure_storage.h"
#include "platform/system/folders.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/fake_cloud.h"
#include "support/settle.h"
#include "support/temp_dir.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace plenora;

namespace {

TEST(OfflineSignOutTest, SignsOutWithoutSayingItFailed)
{
    test::TempDir dir;
    test::ProcessState process(dir);
    platform::Folders::setDocumentsForTesting(dir.path());
    auto secure = std::make_shared<platform::MemorySecureStorage>();
    setProcessSecureStorage(secure);
    auto cloud = std::make_unique<test::FakeCloud>();
    cloud->addUser(QStringLiteral("ana@example.com"), QStringLiteral("secreta123"), {{"name", "Ana"}});
    AppConfig::applyRuntime({}, {}, cloud->url().toString(), cloud->anonKey(), {});
    auto client = std::make_shared<platform::CloudClient>(cloud->url(), cloud->anonKey(), secure);
    test::await(client->initialize());
    setProcessCloudClient(client);
    test::await(AuthBootstrap::load());

    auto app = std::make_unique<PlenoraApp>(std::make_unique<platform::ProviderContainer>());
    app->resize(1280, 720);
    app->show();
    platform::RouterModel& router = *app->container().read(routerProvider);
    test::await(client->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("secreta123")));
    ASSERT_TRUE(test::waitUntil([&] { return router.currentLocation() == QStringLiteral("/"); }));
    router.go(QStringLiteral("/ajustes"));
    QApplication::processEvents();
    auto* page = app->findChild<SettingsScreen*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->signOutTile()->isVisible());

    cloud.reset();  // the network is gone: the logout request cannot be sent
    // What the page's "Cerrar sesión" calls; the page says any failure of it in a snack bar.
    EXPECT_NO_THROW(test::await(app->container().notifier(authProvider).signOut()));
    ASSERT_TRUE(test::waitUntil([&] { return router.currentLocation() == QStringLiteral("/login"); }));
    test::settle();  // a message would be up by now
    EXPECT_FALSE(app->container().read(authProvider).isAuthenticated());
    EXPECT_FALSE(client->hasSession());
    EXPECT_TRUE(secure->values().empty());
    platform::ui::SnackBar* bar = platform::ui::SnackBar::of(app.get());
    EXPECT_TRUE(!bar || (bar->currentText().isEmpty() && bar->waiting() == 0)) << bar->currentText().toStdString();

    app.reset();
}

}  // namespace
