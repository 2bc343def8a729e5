#pragma once

#include "platform/system/failure.h"

#include <QString>

namespace plenora {

// Raised by ReleaseGuard::assertSecureUpdateUrl.
class StateError : public Failure {
public:
    using Failure::Failure;
};

class ReleaseGuard {
public:
    // An empty address passes; otherwise it must parse with the scheme https (any case), else
    // StateError("UPDATE_MANIFEST_URL debe usar HTTPS en release.").
    static void assertSecureUpdateUrl(const QString& url);
    // An https address with a host.
    static bool isValidDownloadUrl(const QString& url);
};

}  // namespace plenora
