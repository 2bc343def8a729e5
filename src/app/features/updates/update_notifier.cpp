#include "features/updates/update_notifier.h"

#include "core/config/app_config.h"
#include "core/security/release_guard.h"
#include "platform/system/app_info.h"

namespace plenora {

QCoro::Task<void> UpdateNotifier::check()
{
    const QString url = AppConfig::effectiveUpdateManifestUrl();
    ReleaseGuard::assertSecureUpdateUrl(url);
    UpdateCheckResult result;
    result.currentBuild = platform::AppInfo::buildNumber();
    // The manifest request joins here; until then a check only records the current build.
    setState(result);
    co_return;
}

}  // namespace plenora
