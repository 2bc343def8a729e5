#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace plenora {

// What start-up ends with: the container for the root view, or the fatal error.
struct StartupResult {
    std::unique_ptr<platform::ProviderContainer> container;
    std::optional<QString> fatalError;
};

// Start-up before the first frame: configuration, the HTTPS guard, the cloud client, the
// stored sign-in mode, the container, the notification service, the start-up calendar sync
// and the update check, in that order.
QCoro::Task<StartupResult> runStartup();

}  // namespace plenora
