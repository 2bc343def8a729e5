#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace plenora {

// The outcome of an update check.
struct UpdateCheckResult {
    bool hasManifest = false;
    int currentBuild = 0;
    bool updateAvailable = false;
    bool downloading = false;
    bool installing = false;
    std::optional<QString> error;
    bool operator==(const UpdateCheckResult&) const = default;
};

class UpdateNotifier : public platform::Notifier<UpdateCheckResult> {
public:
    UpdateCheckResult build(platform::Ref&) override { return {}; }
    // Checks the update manifest. Raises only when the address fails the HTTPS guard.
    QCoro::Task<void> check();
};

inline const platform::NotifierProvider<UpdateNotifier> updateProvider{"updateProvider"};

}  // namespace plenora
