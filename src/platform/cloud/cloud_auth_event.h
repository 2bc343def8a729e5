#pragma once

#include "platform/cloud/cloud_session.h"

#include <optional>

namespace plenora::platform {

enum class CloudAuthChange {
    initialSession,  // start-up: the restored session, or none
    signedIn,
    signedOut,
    tokenRefreshed,
    userUpdated,
};

// One event of the cloud client's auth event stream, with the session as it stands after it.
struct CloudAuthEvent {
    CloudAuthChange change = CloudAuthChange::initialSession;
    std::optional<CloudSession> session;
    // The session ended because the cloud refused to renew it, not because the user signed out
    // (signedOut, or an initialSession without the stored session).
    bool sessionRefused = false;
};

}  // namespace plenora::platform
