#include "register_native_plugins.h"

#include "native_plugins.h"

namespace plenora::runner {

namespace {

struct NativePlugin {
    const char* registrar_name;
    void (*register_with)(LumenPluginRegistrarRef registrar);
};

// The order matters: the registration order is the order the plugins see the engine in.
const NativePlugin kNativePlugins[] = {
    {"AppLinksPlugin", &AppLinksPluginRegister},
    {"ConnectivityPlugin", &ConnectivityPluginRegister},
    {"FileSelectorPlugin", &FileSelectorPluginRegister},
    {"SecureStoragePlugin", &SecureStoragePluginRegister},
    {"SqlitePlugin", &SqlitePluginRegister},
    {"UrlLauncherPlugin", &UrlLauncherPluginRegister},
};

} // namespace

void RegisterNativePlugins(LumenEngineRef engine)
{
    for (const NativePlugin& plugin : kNativePlugins)
        plugin.register_with(LumenEngineGetRegistrarForPlugin(engine, plugin.registrar_name));
}

} // namespace plenora::runner
