// The native plugins' network backends in the program: the module
// libplenora_native_plugins_network.so beside the executable, opened when first needed
// (network_backends.h).
#include "runner/plugins/network_backends.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace plenora::plugins {

namespace {

// Beside this module (which is beside the executable).
constexpr const char* kNetworkModule = "libplenora_native_plugins_network.so";

NetworkBackends* openModule()
{
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&openModule), &self) == 0 || !self.dli_fname) {
        std::fprintf(stderr, "plenora: the native plugins' own path is unknown; no network backends\n");
        return nullptr;
    }
    std::string path = self.dli_fname;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kNetworkModule;
    // Kept for the life of the process, as the plugins module is.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = ::dlerror();
        std::fprintf(stderr, "plenora: cannot load %s: %s\n", path.c_str(), reason ? reason : "unknown error");
        return nullptr;
    }
    using Entry = NetworkBackends* (*)();
    auto* entry = reinterpret_cast<Entry>(::dlsym(module, "plenora_plugin_network_backends"));
    if (!entry) {
        std::fprintf(stderr, "plenora: %s has no entry\n", path.c_str());
        return nullptr;
    }
    return entry();
}

}  // namespace

NetworkBackendsSource networkBackendsSource()
{
    return {&openModule, false};
}

}  // namespace plenora::plugins
