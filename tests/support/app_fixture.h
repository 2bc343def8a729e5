#pragma once
// The objects the whole process shares, as a new test process has them: for app tests (the
// program links the app library). AppTest is the fixture base; ProcessState is the same reset
// as a scope, for a fixture that needs its own home or a fresh one part-way.

#include "core/config/app_config.h"
#include "core/config/runtime_config.h"
#include "core/config/service_settings.h"
#include "core/notices/app_notices.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_repository.h"
#include "features/google_calendar/google_desktop_auth.h"
#include "platform/net/instance_lock.h"
#include "platform/store/preference_store.h"
#include "platform/system/clock.h"
#include "platform/system/folders.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace plenora::test {

// Puts the process-wide objects back when it is made and again when it goes: the instance lock,
// the folder overrides, the shared preference store, the configuration read at start-up (also
// the service addresses), the start-up auth slot, the pending notices, the process's cloud
// client and secure store (the keychain again, made when next asked for), the clock (not
// fixed, the tests' time zone) and Google's request limits. Given a home, it points the
// preference store and the user's folders into it meanwhile (only docs is created):
//   <home>/prefs.json, <home>/docs, <home>/support, <home>/pictures
// The cache folder stays the real one (files that can be made again), as does the folder of
// the executable (the built data/ is found from it).
class ProcessState {
public:
    ProcessState() { reset(); }
    explicit ProcessState(const TempDir& home)
    {
        reset();
        pointInto(home);
    }
    ~ProcessState() { reset(); }
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    static void pointInto(const TempDir& home)
    {
        QDir().mkpath(home.file(QStringLiteral("docs")));  // as a user's documents folder is there
        platform::Folders::setAppSupportForTesting(home.file(QStringLiteral("support")));
        platform::Folders::setDocumentsForTesting(home.file(QStringLiteral("docs")));
        platform::Folders::setPicturesForTesting(home.file(QStringLiteral("pictures")));
        platform::PreferenceStore::setSharedPathForTesting(home.file(QStringLiteral("prefs.json")));
    }

    static void reset()
    {
        platform::InstanceLock::releaseForTesting();
        platform::Folders::setAppSupportForTesting({});
        platform::Folders::setDocumentsForTesting({});
        platform::Folders::setPicturesForTesting({});
        platform::Folders::setCacheForTesting({});
        platform::Folders::setExecutableDirForTesting({});
        platform::PreferenceStore::setSharedPathForTesting({});
        RuntimeConfig::resetForTesting();  // also the service addresses
        AppConfig::resetForTesting();
        AppNotices::instance().resetForTesting();
        AuthBootstrap::resetForTesting();
        setProcessCloudClient(nullptr);
        setProcessSecureStorage(nullptr);
        GoogleDesktopAuth::setDefaultRequestLimitsForTesting(std::nullopt);
        platform::Clock::reset();
#if !defined(_WIN32)
        platform::Clock::setTimeZone(kTimeZone);  // as the test main sets it
#endif
    }
};

// The base of app test fixtures: a temp folder of the test's own (dir), with the preference
// store and the user's folders in it, and the process-wide objects reset before the fixture's
// members are made and after they are gone (so that nothing the test made, a widget saving its
// state as it closes, writes into the real folders).
class AppTest : public ::testing::Test {
protected:
    TempDir dir;

private:
    ProcessState process_{dir};
};

}  // namespace plenora::test
