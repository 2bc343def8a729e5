#include "main.h"

#include "app.h"
#include "core/theme/app_fonts.h"
#include "core/platform/engine_channels.h"
#include "engine/lumen_app.h"
#include "platform/net/instance_lock.h"
#include "platform/net/network_stack.h"
#include "platform/system/clock.h"
#include "platform/system/folders.h"
#include "platform/system/memory_release.h"
#include "platform/ui/first_frame.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/system_brightness.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QWidget>

#include <cstddef>

namespace plenora {

namespace {

struct Host {
    void* engine;
    void (*setRootView)(void*, void*);
    void (*fail)(void*, const char*);
    // Where the engine shows the root view: the root is made there, so that it is styled once.
    QPointer<QWidget> rootParent;
};

QWidget* rootParentOf(const LumenAppArgs* args)
{
    const bool given = args->struct_size >= offsetof(LumenAppArgs, root_parent) + sizeof(args->root_parent);
    return given ? static_cast<QWidget*>(args->root_parent) : nullptr;
}

QCoro::Task<void> startAndHandOver(Host host)
{
    StartupResult result = co_await runStartup();
    if (result.fatalError) {
        host.fail(host.engine, result.fatalError->toUtf8().constData());
        co_return;
    }
    host.setRootView(host.engine, new PlenoraApp(std::move(result.container), host.rootParent.data()));
}

}  // namespace

int appMain(const LumenAppArgs* args)
{
    if (!args || !args->set_root_view || !args->fail) {
        return -1;
    }
    platform::mapLargeBlocksApart();
    // The local time zone named once for the C library (date-heavy reads convert many moments),
    // before any thread of the program's own starts.
    platform::Clock::nameLocalTimeZone();
    // The data folder's lock is taken on a thread while the typefaces load (its file is written
    // through to the disk); the start-up waits for it before it reads any data.
    platform::InstanceLock::beginAcquiring(platform::Folders::appSupport());
    // The native plugins serve URL launching and the connectivity check.
    if (args->messenger && args->messenger_send_with_reply) {
        EngineChannels::install(*args);
        platform::UrlLauncher::install(std::make_shared<ChannelUrlLauncher>());
    }
    // The light or dark setting is read before the first screen is built; the bus connection it
    // needs is made while the typefaces load.
    platform::ui::SystemBrightness::connectInBackground();
    // What the first screen does not draw is made once it is on screen.
    platform::ui::FirstFrame::watch();
    // The network libraries are not needed for the first screen: they load on a thread once it
    // is up (a call that needs them earlier loads them then).
    platform::ui::FirstFrame::after(QCoreApplication::instance(), [] { platform::loadNetworkStackInBackground(); });
    if (args->assets_path) {
        const QDir assets(QString::fromUtf8(args->assets_path));
        // The faces the first screen draws now, the others once it is on screen.
        AppFonts::registerFirstScreenFaces(assets.filePath(QStringLiteral("fonts")));
        AppFonts::registerRemainingAfterFirstFrame();
        platform::ui::IconLoader::setFolder(assets.filePath(QStringLiteral("icons")));
    }
    startAndHandOver(Host{args->engine, args->set_root_view, args->fail, rootParentOf(args)});
    return LUMEN_APP_PENDING;
}

}  // namespace plenora
