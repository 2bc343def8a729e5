/*
 * Builds the engine's start-up description: ForDataFolder fills in the paths of the package
 * layout, and NativeProject copies a project and points a LumenProject's C strings at that copy.
 */
#include "runner/linux/engine_project.h"

namespace plenora::runner {

EngineProject EngineProject::ForDataFolder(const std::string& dataFolder)
{
    EngineProject project;
    project.assetsPath = dataFolder + "/lumen_assets";
    project.icuDataPath = dataFolder + "/icudtl.dat";
    project.appModulePath = dataFolder + "/app.so";
    return project;
}

NativeProject::NativeProject(const EngineProject& project) : project_(project)
{
    // argv_ points into project_'s own strings; a copy would point into the original's, so copying
    // is deleted.
    for (const std::string& argument : project_.entryArguments) {
        argv_.push_back(argument.c_str());
    }
    native_.struct_size = sizeof native_;
    native_.assets_path = project_.assetsPath.c_str();
    native_.icu_data_path = project_.icuDataPath.c_str();
    native_.app_module_path = project_.appModulePath.c_str();
    // An empty entry point is passed as null.
    native_.entry_point = project_.entryPoint.empty() ? nullptr : project_.entryPoint.c_str();
    native_.entry_argc = static_cast<int>(argv_.size());
    native_.entry_argv = argv_.empty() ? nullptr : argv_.data();
    native_.option_a = project_.options[0];
    native_.option_b = project_.options[1];
    native_.option_c = project_.options[2];
}

}  // namespace plenora::runner
