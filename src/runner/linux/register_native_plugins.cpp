#include "runner/linux/register_native_plugins.h"

#include "runner/plugins/native_plugins.h"
#include "runner/plugins/network_backends.h"

namespace plenora::runner {

namespace {

struct NativePlugin {
    const char* registrarName;
    void (*registerWith)(LumenPluginRegistrarRef registrar);
};

// The order is fixed: it is the order the plugins see the engine in.
constexpr NativePlugin kNativePlugins[] = {
    {"AppLinksPlugin", &AppLinksPluginRegister},
    {"ConnectivityPlugin", &ConnectivityPluginRegister},
    {"FileSelectorPlugin", &FileSelectorPluginRegister},
    {"SecureStoragePlugin", &SecureStoragePluginRegister},
    {"SqlitePlugin", &SqlitePluginRegister},
    {"UrlLauncherPlugin", &UrlLauncherPluginRegister},
};

}  // namespace

bool RegisterNativePlugins(LumenEngineRef engine)
{
    for (const NativePlugin& plugin : kNativePlugins) {
        plugin.registerWith(LumenEngineGetRegistrarForPlugin(engine, plugin.registrarName));
    }
    // What the connectivity and secure storage plugins need of the network libraries loads
    // after the window is up, not before it.
    plugins::loadNetworkBackendsOnceShown();
    return true;
}

}  // namespace plenora::runner
