/*
 * Builds the engine's three paths by appending fixed names to the data folder.
 */
#include "engine_project.h"

namespace plenora::runner {

EngineProject::EngineProject(const std::wstring& data_folder)
    : assets_path(data_folder + L"\\lumen_assets"),
      icu_data_path(data_folder + L"\\icudtl.dat"),
      app_module_path(data_folder + L"\\app.so")
{
}

} // namespace plenora::runner
