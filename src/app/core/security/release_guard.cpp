/*
 * Checks update and download addresses by parsing them strictly and requiring the https scheme.
 */
#include "core/security/release_guard.h"

#include <QUrl>

namespace plenora {

void ReleaseGuard::assertSecureUpdateUrl(const QString& url)
{
    // Empty means no update address is configured, and that is allowed.
    if (url.isEmpty()) {
        return;
    }
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme() != QLatin1String("https")) {
        throw StateError(QStringLiteral("UPDATE_MANIFEST_URL debe usar HTTPS en release."));
    }
}

bool ReleaseGuard::isValidDownloadUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // A parse failure yields an invalid QUrl, so it returns false rather than raising.
    return parsed.isValid() && parsed.scheme() == QLatin1String("https") && !parsed.host().isEmpty();
}

}  // namespace plenora
