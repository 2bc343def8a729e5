// Endings the user did not ask for, each said once on the page they land on: damaged
// preferences, a cloud address that is not https, a session the cloud refuses to renew, and a
// session the system's keychain cannot keep.
#include "core/theme/themed_label.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_primary_button.h"
#include "features/auth/auth_text_field.h"
#include "features/auth/login_screen.h"
#include "features/auth/register_screen.h"
#include "features/sync/sync_engine.h"
#include "platform/cloud/cloud_client.h"
#include "platform/ui/snack_bar.h"
#include "started_app_test.h"
#include "support/fake_cloud.h"
#include "support/settle.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>

using namespace plenora;

namespace {

using SilentEndingTest = test::StartedAppTest;

// A keychain that can be read (it holds nothing) but takes nothing: a secret service whose
// keyring is locked.
class LockedKeyring : public platform::MemorySecureStorage {
public:
    QCoro::Task<void> write(QString, QString) override
    {
        throw Failure(QStringLiteral("El llavero está bloqueado"));
        co_return;
    }
};

// A keychain that answers every write as done and keeps nothing: a locked keyring whose unlock
// prompt was dismissed or never came (the secret service then reports success).
class ForgetfulKeyring : public platform::MemorySecureStorage {
public:
    QCoro::Task<void> write(QString, QString) override { co_return; }
};

LoginScreen* loginOf(PlenoraApp& app)
{
    QApplication::processEvents();
    return app.findChild<LoginScreen*>();
}

QString noticeOf(PlenoraApp& app)
{
    LoginScreen* login = loginOf(app);
    return login && login->noticeLabel()->isVisible() ? login->noticeLabel()->text() : QString();
}

TEST_F(SilentEndingTest, DamagedPreferencesAreSetAsideAndTheSignInPageSaysUnderWhichName)
{
    const QByteArray damaged = R"({"auth_mode": "guest", "reminder_morning_hour": 7)";  // cut short
    platform::PreferenceStore::setSharedPathForTesting({});
    {
        QFile f(dir->file(QStringLiteral("prefs.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    platform::PreferenceStore::setSharedPathForTesting(dir->file(QStringLiteral("prefs.json")));
    start();
    ASSERT_EQ(router().currentLocation(), QStringLiteral("/login"));

    QStringList aside;
    QDirIterator it(dir->path(), {QStringLiteral("prefs.json.corrupt-*")}, QDir::Files);
    while (it.hasNext()) {
        aside << it.next();
    }
    ASSERT_EQ(aside.size(), 1);
    QFile kept(aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);  // byte for byte

    const QString notice = noticeOf(*app);
    EXPECT_TRUE(notice.contains(QStringLiteral("preferencias"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("restablecido"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(aside[0])) << notice.toStdString();
    // Once: a sign-in page shown again does not say it again.
    LoginScreen again(app->container());
    EXPECT_TRUE(again.noticeLabel()->text().isEmpty());
}

TEST_F(SilentEndingTest, ACloudAddressThatIsNotHttpsIsSaidOnTheSignInPage)
{
    platform::PreferenceStore::shared().remove(QStringLiteral("auth_mode"));
    writeConfig(R"({"SUPABASE_URL": "http://cloud.example.com", "SUPABASE_ANON_KEY": "clave"})");
    start();
    ASSERT_EQ(router().currentLocation(), QStringLiteral("/login"));
    const QString notice = noticeOf(*app);
    EXPECT_TRUE(notice.contains(QStringLiteral("HTTPS"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("modo local"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("clave")));
}

TEST_F(SilentEndingTest, ASessionTheCloudRefusesToRenewIsSaidOnTheSignInPage)
{
    test::FakeCloud cloud;
    cloud.addUser(QStringLiteral("ana@example.com"), QStringLiteral("secreta123"));
    cloud.setAccessTokenLifetime(std::chrono::seconds(30));  // due for renewal at once
    auto store = std::make_shared<platform::MemorySecureStorage>();
    {
        platform::CloudClient earlier(cloud.url(), cloud.anonKey(), store);
        test::await(earlier.initialize());
        test::await(earlier.signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("secreta123")));
    }
    cloud.revokeRefreshTokens();
    setProcessSecureStorage(store);
    platform::PreferenceStore::shared().remove(QStringLiteral("auth_mode"));
    writeConfig(QStringLiteral(R"({"SUPABASE_URL": "%1", "SUPABASE_ANON_KEY": "%2"})")
                    .arg(cloud.url().toString(), cloud.anonKey())
                    .toUtf8());

    // At start: the stored session is refused.
    start();
    ASSERT_TRUE(test::waitUntil([&] { return noticeOf(*app).contains(QStringLiteral("Tu sesión en la nube terminó")); }))
        << noticeOf(*app).toStdString();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/login"));

    // While signed in: the renewal a request needs is refused.
    cloud.setAccessTokenLifetime(std::chrono::hours(1));
    app.reset();
    AppNotices::instance().resetForTesting();
    start();
    std::shared_ptr<platform::CloudClient> client = app->container().read(supabaseClientProvider);
    ASSERT_NE(client, nullptr);
    test::await(client->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("secreta123")));
    ASSERT_TRUE(test::waitUntil([&] { return router().currentLocation() == QStringLiteral("/"); }));
    EXPECT_EQ(loginOf(*app), nullptr);
    cloud.revokeAccessTokens();
    cloud.revokeRefreshTokens();
    EXPECT_ANY_THROW(test::await(client->select(QStringLiteral("habits"))));
    ASSERT_TRUE(test::waitUntil([&] { return router().currentLocation() == QStringLiteral("/login"); }));
    EXPECT_TRUE(test::waitUntil([&] { return noticeOf(*app).contains(QStringLiteral("Tu sesión en la nube terminó")); }))
        << noticeOf(*app).toStdString();
    // The sync cycle the sign-in started has ended before the cloud goes with this test: a request
    // still on its way then would never be answered.
    EXPECT_TRUE(test::waitUntil(
        [&] { return app->container().read(syncEngineProvider).uiState != SyncUiState::syncing; }));
}

TEST_F(SilentEndingTest, ASessionTheKeychainCannotKeepIsSaidWhereTheUserLandsAfterSigningIn)
{
    test::FakeCloud cloud;
    cloud.addUser(QStringLiteral("ana@example.com"), QStringLiteral("secreta123"));
    setProcessSecureStorage(std::make_shared<LockedKeyring>());
    platform::PreferenceStore::shared().remove(QStringLiteral("auth_mode"));
    writeConfig(QStringLiteral(R"({"SUPABASE_URL": "%1", "SUPABASE_ANON_KEY": "%2"})")
                    .arg(cloud.url().toString(), cloud.anonKey())
                    .toUtf8());
    start();
    LoginScreen* login = loginOf(*app);
    ASSERT_NE(login, nullptr);
    login->toggleEmailButton()->click();
    login->emailField()->lineEdit()->setText(QStringLiteral("ana@example.com"));
    login->passwordField()->lineEdit()->setText(QStringLiteral("secreta123"));
    login->signInButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return router().currentLocation() == QStringLiteral("/"); }));
    platform::ui::SnackBar* bar = nullptr;
    EXPECT_TRUE(test::waitUntil([&] {
        bar = platform::ui::SnackBar::of(app.get());
        return bar && bar->currentText().contains(QStringLiteral("Tu sesión no se guardará en este equipo"));
    }));
    EXPECT_FALSE(AppNotices::instance().hasPending());
}

TEST_F(SilentEndingTest, ASessionTheKeychainDoesNotKeepIsSaidWhenMadeAndOnceAfterTheRestartThatFindsNone)
{
    test::FakeCloud cloud;
    const struct {
        const char* kind;
        std::shared_ptr<platform::SecureStorage> store;
    } keychains[] = {
        {"takes nothing and says done", std::make_shared<ForgetfulKeyring>()},
        {"refuses", std::make_shared<LockedKeyring>()},
    };
    int account = 0;
    for (const auto& keychain : keychains) {
        SCOPED_TRACE(keychain.kind);
        freshFolders();
        AppNotices::instance().resetForTesting();
        setProcessSecureStorage(keychain.store);
        platform::PreferenceStore::shared().remove(QStringLiteral("auth_mode"));
        writeConfig(QStringLiteral(R"({"SUPABASE_URL": "%1", "SUPABASE_ANON_KEY": "%2"})")
                        .arg(cloud.url().toString(), cloud.anonKey())
                        .toUtf8());
        start();
        // Sign-up opens a session at once; the page the user lands on says it is not kept.
        router().go(QStringLiteral("/registro"));
        QApplication::processEvents();
        auto* signUp = app->findChild<RegisterScreen*>();
        ASSERT_NE(signUp, nullptr);
        signUp->nameField()->lineEdit()->setText(QStringLiteral("Ana"));
        signUp->emailField()->lineEdit()->setText(QStringLiteral("ana%1@example.com").arg(++account));
        signUp->passwordField()->lineEdit()->setText(QStringLiteral("secreta123"));
        signUp->submitButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return router().currentLocation() == QStringLiteral("/"); }));
        platform::ui::SnackBar* bar = nullptr;
        EXPECT_TRUE(test::waitUntil([&] {
            bar = platform::ui::SnackBar::of(app.get());
            return bar && bar->currentText().contains(QStringLiteral("Tu sesión no se guardará en este equipo"));
        }));

        // The next start finds no session: the sign-in page says why, once.
        app.reset();
        AppNotices::instance().resetForTesting();
        start();
        ASSERT_EQ(router().currentLocation(), QStringLiteral("/login"));
        EXPECT_TRUE(test::waitUntil([&] { return noticeOf(*app).contains(QStringLiteral("No se recuperó tu sesión en la nube")); }))
            << noticeOf(*app).toStdString();
        app.reset();
        AppNotices::instance().resetForTesting();
        start();
        ASSERT_EQ(router().currentLocation(), QStringLiteral("/login"));
        test::settle();  // the start's auth event and the sign-in page's notice
        EXPECT_FALSE(noticeOf(*app).contains(QStringLiteral("No se recuperó"))) << noticeOf(*app).toStdString();
    }
}

}  // namespace
