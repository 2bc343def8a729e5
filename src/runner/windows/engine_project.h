#pragma once
// What the engine is started with: where the app module, its assets and the ICU data lie, and
// the arguments for the app module's entry.

#include <cstdint>
#include <string>
#include <vector>

namespace plenora::runner {

struct EngineProject {
    // Paths below data_folder, the "data" folder of the package (a relative one is resolved by
    // the engine against the executable's folder).
    explicit EngineProject(const std::wstring& data_folder);

    std::wstring assets_path;
    std::wstring icu_data_path;
    std::wstring app_module_path;
    // Empty: the app module's default entry.
    std::string entry_point;
    // UTF-8, in command-line order, without the program name.
    std::vector<std::string> entry_arguments;
    // Reserved by the engine's interface; left at 0.
    int32_t options[3] = {0, 0, 0};
};

} // namespace plenora::runner
