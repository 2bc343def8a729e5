#pragma once

#include "engine/lumen_embedder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plenora::runner {

// What the host tells the engine: where the app module, its assets and the ICU data lie, the
// entry to run and its arguments.
struct EngineProject {
    std::string assetsPath;
    std::string icuDataPath;
    std::string appModulePath;
    std::string entryPoint;  // empty: the module's default entry
    std::vector<std::string> entryArguments;
    std::array<int32_t, 3> options{};

    // The package layout: dataFolder holds "app.so", "lumen_assets" and "icudtl.dat".
    static EngineProject ForDataFolder(const std::string& dataFolder);
};

// The engine's view of a project: a LumenProject over copies that live as long as it does.
class NativeProject {
public:
    explicit NativeProject(const EngineProject& project);
    NativeProject(const NativeProject&) = delete;
    NativeProject& operator=(const NativeProject&) = delete;

    const LumenProject* get() const { return &native_; }

private:
    EngineProject project_;
    std::vector<const char*> argv_;
    LumenProject native_{};
};

}  // namespace plenora::runner
