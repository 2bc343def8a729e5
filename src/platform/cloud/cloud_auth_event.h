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
};

}  // namespace plenora::platform
