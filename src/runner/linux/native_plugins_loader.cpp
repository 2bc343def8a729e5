// The program's RegisterNativePlugins: the plugins are a module of their own beside the
// executable, loaded once the engine has started. The libraries only they and the app module
// use (QtDBus, SQLite) are then brought in by the engine's loading of the app module, on its own
// thread while the toolkit starts, and not before main as the executable's own dependencies
// would be; what two plugins need of the network libraries is a module of its own again, loaded
// once the window is up (plugins/network_backends.h). Tests link the plugins themselves instead
// (register_native_plugins.cpp).
#include "runner/linux/register_native_plugins.h"

#include "runner/linux/runner_utils.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace plenora::runner {

bool RegisterNativePlugins(LumenEngineRef engine)
{
    const std::string path = ExecutableFolder() + "/" + kNativePluginsModule;
    // Kept for the life of the process: the plugins' code serves the engine until it ends.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = ::dlerror();
        std::fprintf(stderr, "plenora: cannot load the native plugins %s: %s\n", path.c_str(),
                     reason ? reason : "unknown error");
        return false;
    }
    using Register = int (*)(LumenEngineRef);
    auto* registerAll = reinterpret_cast<Register>(::dlsym(module, "plenora_register_native_plugins"));
    if (!registerAll) {
        std::fprintf(stderr, "plenora: the native plugins %s have no entry\n", path.c_str());
        return false;
    }
    return registerAll(engine) != 0;
}

}  // namespace plenora::runner
