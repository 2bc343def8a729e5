// The native plugins' network backends in the program: the module
// libplenora_native_plugins_network.so beside the executable, opened when first needed
// (network_backends.h).
#include "runner/plugins/network_backends.h"

#include "platform/system/loaded_once.h"

namespace plenora::plugins {

namespace {

NetworkBackends* openModule()
{
    // Beside this module (which is beside the executable).
    return platform::openModuleBeside<NetworkBackends>(
        reinterpret_cast<const void*>(&openModule), "libplenora_native_plugins_network.so",
        "plenora_plugin_network_backends", "plenora: the native plugins' own path is unknown; no network backends");
}

}  // namespace

NetworkBackendsSource networkBackendsSource()
{
    return {&openModule, false};
}

}  // namespace plenora::plugins
