#pragma once

#include "platform/state/provider.h"

#include <memory>

namespace plenora {

// Local notifications. Created at start-up; on this platform its operations do nothing.
class NotificationService {
public:
    void initialize() {}
};

inline const platform::Provider<std::shared_ptr<NotificationService>> notificationServiceProvider{
    "notificationServiceProvider", [](platform::Ref&) { return std::make_shared<NotificationService>(); }};

}  // namespace plenora
