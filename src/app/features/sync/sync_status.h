#pragma once

#include "platform/state/provider.h"
#include "shared/widgets/sync_status_badge.h"

#include <memory>

namespace plenora {

// The sync engine of the container as the shell's sync badge follows it and asks it to sync.
std::shared_ptr<SyncStatusSource> syncStatusSource(platform::ProviderContainer& container);

}  // namespace plenora
