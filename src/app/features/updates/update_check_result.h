#pragma once

#include "features/updates/update_manifest.h"

#include <QString>

#include <optional>

namespace plenora {

// The update state: the manifest of the last successful check, the running build and what the
// banner shows. copyWith keeps the manifest and the running build; the error is cleared with
// clearError, else replaced when one is given, else kept.
struct UpdateCheckResult {
    std::optional<UpdateManifest> manifest;
    qint64 currentBuild = 0;
    bool updateAvailable = false;
    bool downloading = false;
    bool installing = false;
    std::optional<QString> error;

    struct Changes {
        std::optional<bool> updateAvailable;
        std::optional<bool> downloading;
        std::optional<bool> installing;
        std::optional<QString> error;
        bool clearError = false;
    };

    UpdateCheckResult copyWith(const Changes& c) const
    {
        UpdateCheckResult r = *this;
        if (c.updateAvailable) {
            r.updateAvailable = *c.updateAvailable;
        }
        if (c.downloading) {
            r.downloading = *c.downloading;
        }
        if (c.installing) {
            r.installing = *c.installing;
        }
        if (c.clearError) {
            r.error.reset();
        } else if (c.error) {
            r.error = c.error;
        }
        return r;
    }

    bool hasManifest() const { return manifest.has_value(); }
    bool busy() const { return downloading || installing; }
    bool operator==(const UpdateCheckResult&) const = default;
};

}  // namespace plenora
