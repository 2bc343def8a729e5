/*
 * Drives the app's update state: check replaces it with a fresh result from the service, install
 * moves it through downloading and installing to either an error or no offered update, and dismiss
 * withdraws the offer. Each coroutine takes a LifetimeGuard token and a copy of the service
 * pointer before awaiting, so work finishing after the notifier is gone neither touches its state
 * nor loses its service.
 */
#include "features/updates/update_notifier.h"

#include "platform/system/failure.h"
#include "platform/ui/first_frame.h"

#include <QCoreApplication>

namespace plenora {

UpdateCheckResult UpdateNotifier::build(platform::Ref& ref)
{
    service_ = ref.read(updateServiceProvider);
    // What earlier installs left in the temporary folder goes, once the window is up.
    std::weak_ptr<UpdateService> service = service_;
    // Only a weak pointer is captured: the cleanup runs if the service still exists at the first
    // frame and does not keep it alive.
    platform::ui::FirstFrame::after(QCoreApplication::instance(), [service] {
        if (const auto s = service.lock()) {
            s->removeEarlierInstallerFolders();
        }
    });
    return {};
}

QCoro::Task<void> UpdateNotifier::check()
{
    const platform::LifetimeGuard::Token alive = guard_.token();
    std::shared_ptr<UpdateService> service = service_;
    UpdateCheckResult result = co_await service->checkForUpdates();
    if (alive) {
        setState(std::move(result));
    }
}

QCoro::Task<std::optional<QString>> UpdateNotifier::install()
{
    if (!state().manifest) {
        co_return QStringLiteral("No hay actualización disponible.");
    }
    if (installRunning_) {
        co_return std::nullopt;
    }
    installRunning_ = true;
    setState(state().copyWith({.downloading = true, .clearError = true}));
    setState(state().copyWith({.downloading = false, .installing = true}));

    const platform::LifetimeGuard::Token alive = guard_.token();
    std::shared_ptr<UpdateService> service = service_;
    const UpdateManifest manifest = *state().manifest;
    std::optional<QString> message;
    try {
        co_await service->downloadAndInstall(manifest);
        service->dismissUpdateNotification(manifest.build);
    } catch (const std::exception& e) {
        message = withoutExceptionPrefix(failureText(e));
    }
    // With the notifier gone, the message is still returned, but installRunning_ and the state are
    // left untouched.
    if (!alive) {
        co_return message;
    }
    installRunning_ = false;
    if (message) {
        setState(state().copyWith({.downloading = false, .installing = false, .error = message}));
    } else {
        setState(state().copyWith({.updateAvailable = false, .installing = false, .clearError = true}));
    }
    co_return message;
}

void UpdateNotifier::dismiss()
{
    if (state().manifest) {
        service_->dismissUpdateNotification(state().manifest->build);
    }
    setState(state().copyWith({.updateAvailable = false}));
}

}  // namespace plenora
