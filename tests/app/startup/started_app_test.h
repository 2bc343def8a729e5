#pragma once

// A home of its own for each start: data, support and preference folders of a stored guest in a
// temp folder, the real start-up, and the root view it hands over, shown.
#include "app.h"
#include "core/config/app_config.h"
#include "core/config/runtime_config.h"
#include "core/notices/app_notices.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_repository.h"
#include "platform/net/instance_lock.h"
#include "platform/router/router_model.h"
#include "platform/store/preference_store.h"
#include "platform/store/secure_storage.h"
#include "platform/system/folders.h"
#include "router/app_router.h"
#include "startup.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace plenora::test {

class StartedAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = QDir::currentPath();
        freshFolders();
    }
    void TearDown() override
    {
        app.reset();
        leaveFolders();
        QDir::setCurrent(old);
    }
    // A new home: data, support and preference folders of a stored guest, nothing started.
    void freshFolders()
    {
        app.reset();
        leaveFolders();
        dir = std::make_unique<TempDir>();
        QDir::setCurrent(dir->path());
        ProcessState::pointInto(*dir);
        platform::PreferenceStore::shared().setString(QStringLiteral("auth_mode"), QStringLiteral("guest"));
        setProcessSecureStorage(std::make_shared<platform::MemorySecureStorage>());
        ASSERT_TRUE(QDir().mkpath(dir->file(QStringLiteral("docs"))));
    }
    static void leaveFolders() { ProcessState::reset(); }
    void writeConfig(const QByteArray& text)
    {
        QFile f(dir->file(QStringLiteral("config.local.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString dataFile() const { return QDir(dir->file(QStringLiteral("docs"))).absoluteFilePath(QStringLiteral("plenora.sqlite")); }
    // The real start-up, then the root view it hands over, shown.
    void start()
    {
        StartupResult result = await(runStartup());
        ASSERT_FALSE(result.fatalError.has_value());
        app = std::make_unique<PlenoraApp>(std::move(result.container));
        app->resize(1280, 720);
        app->show();
        QApplication::processEvents();
    }
    platform::RouterModel& router() { return *app->container().read(routerProvider); }
    // Whether some shown label of the window reads text.
    bool shows(const QString& text)
    {
        for (QLabel* l : app->findChildren<QLabel*>()) {
            if (l->isVisible() && l->text().contains(text)) {
                return true;
            }
        }
        return false;
    }

    ProcessState process;
    std::unique_ptr<TempDir> dir;
    QString old;
    std::unique_ptr<PlenoraApp> app;
};

}  // namespace plenora::test
