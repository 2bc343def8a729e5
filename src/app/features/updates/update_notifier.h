#pragma once

#include "features/updates/update_check_result.h"
#include "features/updates/update_service.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace plenora {

// The service the update state works with: one per container (tests put their own in place).
inline const platform::Provider<std::shared_ptr<UpdateService>> updateServiceProvider{
    "updateServiceProvider", [](platform::Ref&) { return std::make_shared<UpdateService>(); }};

// The update state of the app and its three operations.
class UpdateNotifier : public platform::Notifier<UpdateCheckResult> {
public:
    // Takes the container's update service.
    UpdateCheckResult build(platform::Ref& ref) override;

    // Runs a check; its result becomes the whole state. Never fails.
    QCoro::Task<void> check();
    // Downloads, verifies and starts the installer of the offered build: none once it started,
    // else the message (also put in the state's error). Without a manifest it gives "No hay
    // actualización disponible." and changes nothing; while an install runs a second call does
    // nothing and gives none.
    QCoro::Task<std::optional<QString>> install();
    // Stops offering the manifest's build (across restarts too).
    void dismiss();

    bool isInstallRunning() const { return installRunning_; }
    UpdateService& service() { return *service_; }

private:
    std::shared_ptr<UpdateService> service_;
    bool installRunning_ = false;
    platform::LifetimeGuard guard_;
};

inline const platform::NotifierProvider<UpdateNotifier> updateProvider{"updateProvider"};

}  // namespace plenora
