// The network stack of the program: the module data/network.so beside this app module, opened
// when first needed (network_stack.h).
#include "platform/net/network_stack.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace plenora::platform {

namespace {

NetworkStack* openModule()
{
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&openModule), &self) == 0 || !self.dli_fname) {
        std::fprintf(stderr, "plenora: the app module's own path is unknown; no network module\n");
        return nullptr;
    }
    std::string path = self.dli_fname;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "network.so";
    // Kept for the life of the process, as the app module is.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = ::dlerror();
        std::fprintf(stderr, "plenora: cannot load %s: %s\n", path.c_str(), reason ? reason : "unknown error");
        return nullptr;
    }
    using Entry = NetworkStack* (*)();
    auto* entry = reinterpret_cast<Entry>(::dlsym(module, "plenora_network_stack"));
    if (!entry) {
        std::fprintf(stderr, "plenora: %s has no entry\n", path.c_str());
        return nullptr;
    }
    return entry();
}

}  // namespace

NetworkStackSource networkStackSource()
{
    return {&openModule, false};
}

}  // namespace plenora::platform
