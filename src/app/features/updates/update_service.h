#pragma once

#include "features/updates/update_check_result.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace plenora {

namespace platform {
class HttpClient;
class PreferenceStore;
}  // namespace platform

inline constexpr const char* kUpdateAvailableBuildKey = "update_available_build";
inline constexpr const char* kUpdateDismissedBuildKey = "update_dismissed_build";

// What an update service works with; every field has the running program's value by default.
struct UpdateServiceOptions {
    // The HTTP client (none: one of its own, trusting the system's certificates only).
    std::shared_ptr<platform::HttpClient> http;
    // The manifest address (none: the configured one, read at each check).
    std::optional<QString> manifestUrl;
    // The running program's version, "<version>+<build>" (none: the executable's).
    std::optional<QString> programVersion;
    // The preference store (none: the program's).
    platform::PreferenceStore* preferences = nullptr;
    // The folder under which each installer gets a fresh folder (empty: the system's).
    QString temporaryFolder;
    // The whole manifest request, body included.
    std::chrono::milliseconds checkLimit = std::chrono::seconds(15);
    // Until the installer download's status line and headers have arrived.
    std::chrono::milliseconds downloadHeadersLimit = std::chrono::seconds(600);
    // Once they have: the longest the download may go without receiving anything.
    std::chrono::milliseconds downloadIdleLimit = std::chrono::seconds(60);
    // The largest installer taken: an installer is far larger than any other answer, so it has a
    // limit of its own (the manifest keeps the default one).
    qint64 downloadMaxBytes = 512LL * 1024 * 1024;
};

// Reads the update manifest, keeps the update bookkeeping in the preference store, and
// downloads, verifies and starts the installer.
class UpdateService {
public:
    explicit UpdateService(UpdateServiceOptions options = {});
    ~UpdateService();

    qint64 currentBuild() const;

    // Never fails: network, status and format problems become the result's error.
    QCoro::Task<UpdateCheckResult> checkForUpdates();
    // Completes once the installer has been started, detached, with its four arguments. Fails
    // with a Spanish message; nothing is written before the download matched its digest, and a
    // failed write or start leaves no file behind.
    QCoro::Task<void> downloadAndInstall(UpdateManifest manifest);
    void dismissUpdateNotification(qint64 build);
    void clearStaleUpdateState(qint64 currentBuild);
    // Removes the folders that earlier installs left under the temporary folder (an installer
    // still running keeps its file, and so its folder, until a later start). Only real folders of
    // this user's with the installers' name pattern are touched, never what a link points to.
    void removeEarlierInstallerFolders() const;

    // The installer's arguments, in order.
    static const QStringList& installerArguments();

private:
    platform::PreferenceStore& prefs() const;
    QString temporaryBase() const;
    QString manifestUrl() const;

    UpdateServiceOptions options_;
};

}  // namespace plenora
