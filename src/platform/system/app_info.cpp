/*
 * Hands back the package values the build defines in plenora_version.h, as strings or a number;
 * nothing is read at run time.
 */
#include "platform/system/app_info.h"

#include "plenora_version.h"

namespace plenora::platform {

QString AppInfo::version() { return QStringLiteral(PLENORA_VERSION_TEXT); }
int AppInfo::buildNumber() { return PLENORA_BUILD_NUMBER; }
QString AppInfo::productName() { return QStringLiteral(PLENORA_PRODUCT_NAME); }
QString AppInfo::companyName() { return QStringLiteral(PLENORA_COMPANY_NAME); }

}  // namespace plenora::platform
