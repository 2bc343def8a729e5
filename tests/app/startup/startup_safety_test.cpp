// Start-up on a data folder another program holds, and with a cloud address it refuses.
#include "core/config/app_config.h"
#include "core/config/runtime_config.h"
#include "features/auth/login_screen.h"
#include "platform/store/preference_store.h"
#include "platform/system/folders.h"
#include "platform/net/instance_lock.h"
#include "startup.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "started_app_test.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

using namespace plenora;

namespace {

using StartupSafetyTest = test::StartedAppTest;

TEST_F(StartupSafetyTest, ASecondStartOnAHeldDataFolderOpensNothing)
{
    ASSERT_TRUE(QDir().mkpath(dir->file(QStringLiteral("support"))));
    QLockFile other(dir->file(QStringLiteral("support/plenora.lock")));  // the program already running
    ASSERT_TRUE(other.tryLock(0));

    StartupResult second = test::await(runStartup());
    EXPECT_EQ(second.fatalError, QStringLiteral("Plenora ya está abierto con estos datos; se muestra su ventana."));
    EXPECT_EQ(second.container, nullptr);
    EXPECT_FALSE(QFile::exists(dir->file(QStringLiteral("docs/plenora.sqlite"))));

    // Once the first program has gone, a start goes ahead, and starting again in the same
    // program is no second program.
    other.unlock();
    StartupResult first = test::await(runStartup());
    EXPECT_FALSE(first.fatalError.has_value());
    ASSERT_NE(first.container, nullptr);
    EXPECT_FALSE(test::await(runStartup()).fatalError.has_value());
    QLockFile late(dir->file(QStringLiteral("support/plenora.lock")));
    EXPECT_FALSE(late.tryLock(0));
}

TEST_F(StartupSafetyTest, ALockBegunEarlyIsTheLockTheStartUpTakes)
{
    using Outcome = platform::InstanceLock::Outcome;
    const QString support = dir->file(QStringLiteral("support"));
    ASSERT_TRUE(QDir().mkpath(support));
    QLockFile other(dir->file(QStringLiteral("support/plenora.lock")));
    ASSERT_TRUE(other.tryLock(0));

    // Held by another program while the lock is begun: the start-up opens nothing.
    platform::InstanceLock::beginAcquiring(support);
    StartupResult second = test::await(runStartup());
    EXPECT_TRUE(second.fatalError.has_value());
    EXPECT_EQ(second.container, nullptr);

    // Begun for another folder: that one is let go of, and the folder asked for is taken.
    other.unlock();
    const QString elsewhere = dir->file(QStringLiteral("elsewhere"));
    platform::InstanceLock::beginAcquiring(elsewhere);
    EXPECT_EQ(platform::InstanceLock::acquire(support), Outcome::acquired);
    QLockFile elsewhereLate(QDir(elsewhere).filePath(QStringLiteral("plenora.lock")));
    EXPECT_TRUE(elsewhereLate.tryLock(0));
    elsewhereLate.unlock();
    QLockFile late(dir->file(QStringLiteral("support/plenora.lock")));
    EXPECT_FALSE(late.tryLock(0));

    // Begun while it is held by this program already: nothing changes.
    platform::InstanceLock::beginAcquiring(support);
    EXPECT_EQ(platform::InstanceLock::acquire(support), Outcome::acquired);
    EXPECT_FALSE(late.tryLock(0));
}

TEST_F(StartupSafetyTest, ARefusedCloudAddressIsNoCloudAtAll)
{
    writeConfig(R"({"SUPABASE_URL": "http://cloud.example.com", "SUPABASE_ANON_KEY": "clave"})");
    test::LogCapture log;
    StartupResult result = test::await(runStartup());
    ASSERT_NE(result.container, nullptr);
    EXPECT_FALSE(AppConfig::hasSupabase());
    EXPECT_TRUE(AppConfig::effectiveSupabaseUrl().isEmpty());
    int said = 0;
    for (const QString& line : log.lines()) {
        said += line.startsWith(QStringLiteral("Nube no disponible: ")) ? 1 : 0;
        EXPECT_FALSE(line.contains(QStringLiteral("clave"))) << line.toStdString();  // the key never
    }
    EXPECT_EQ(said, 1);

    // The sign-in page is the one of a program without a cloud.
    LoginScreen login(*result.container);
    EXPECT_EQ(login.findChild<QAbstractButton*>(QStringLiteral("registerButton")), nullptr);
    EXPECT_EQ(login.findChild<QAbstractButton*>(QStringLiteral("toggleEmailButton")), nullptr);
}

}  // namespace
