#pragma once

#include "engine/lumen_app.h"

#include <string>

namespace plenora::lumen {

// The app module: a shared library loaded with dlopen (RTLD_NOW | RTLD_LOCAL) that exports its
// entry. A loaded module stays loaded for the rest of the process: the toolkit keeps type and
// plugin registrations that point into it.
class AppModule {
public:
    // Loads the library at path and finds the entry (lumen_app_main when entryName is empty).
    // On failure gives false and a one-line reason. Outside Windows the module's code and
    // read-only data are mapped in on the calling thread before it returns.
    bool load(const std::string& path, const std::string& entryName, std::string* error);

    LumenAppMainFn entry() const { return entry_; }

private:
    void* library_ = nullptr;
    LumenAppMainFn entry_ = nullptr;
};

}  // namespace plenora::lumen
