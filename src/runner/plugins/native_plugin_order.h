#pragma once
// The registration of the six native plugins that both hosts share: the Linux host from its
// plugins module (runner/linux/register_native_plugins.cpp), the Win32 host from its window
// (runner/windows/lumen_window.cpp), where the registration functions are imported from the
// plugins' DLLs.
#include "runner/plugins/native_plugins.h"

namespace plenora::runner {

// Registers each plugin with its own registrar of the engine. The order is fixed: it is the order
// the plugins see the engine in.
inline void RegisterNativePluginsInOrder(LumenEngineRef engine)
{
    struct NativePlugin {
        const char* registrarName;
        void (*registerWith)(LumenPluginRegistrarRef registrar);
    };
    // Not constexpr: on Windows the functions' addresses are known only once the DLLs are loaded.
    const NativePlugin plugins[] = {
        {"AppLinksPlugin", &AppLinksPluginRegister},
        {"ConnectivityPlugin", &ConnectivityPluginRegister},
        {"FileSelectorPlugin", &FileSelectorPluginRegister},
        {"SecureStoragePlugin", &SecureStoragePluginRegister},
        {"SqlitePlugin", &SqlitePluginRegister},
        {"UrlLauncherPlugin", &UrlLauncherPluginRegister},
    };
    for (const NativePlugin& plugin : plugins) {
        plugin.registerWith(LumenEngineGetRegistrarForPlugin(engine, plugin.registrarName));
    }
}

}  // namespace plenora::runner
