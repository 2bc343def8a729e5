#pragma once
// The account the local rows belong to. Every repository writes its rows under this id and reads
// them by it; it is rebuilt, and the repositories with it, when it changes.

#include "platform/state/provider.h"

#include <QString>

namespace plenora {

// The owner of the rows written while nobody is signed in (guest mode, or signed out).
inline constexpr const char* kLocalGuestUserId = "local-guest-user";

// The signed-in user's id, or kLocalGuestUserId when nobody is signed in. Declared here, below
// the features, so that the repositories can follow it; made by the composition root from the
// auth state (src/app/wiring.cpp).
extern const platform::Provider<QString> currentUserIdProvider;

}  // namespace plenora
