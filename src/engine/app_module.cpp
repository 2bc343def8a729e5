#include "engine/app_module.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace plenora::lumen {

bool AppModule::load(const std::string& path, const std::string& entryName, std::string* error)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        *error = "the app module is missing: " + path;
        return false;
    }
    library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* reason = ::dlerror();
        *error = "cannot load the app module " + path + ": " + (reason ? reason : "unknown error");
        return false;
    }
    const std::string name = entryName.empty() ? std::string("lumen_app_main") : entryName;
    ::dlerror();
    entry_ = reinterpret_cast<LumenAppMainFn>(::dlsym(library_, name.c_str()));
    if (!entry_) {
        *error = "the app module " + path + " has no entry " + name;
        return false;
    }
    return true;
}

}  // namespace plenora::lumen
