#pragma once

#include "engine/lumen_embedder.h"

namespace plenora::runner {

// Registers the six native plugins with the engine, in their fixed order; false, with the reason
// written to the standard error, when they cannot be reached. The program reaches them in the
// module kNativePluginsModule beside it (native_plugins_loader.cpp); the module itself and the
// tests link them (register_native_plugins.cpp).
bool RegisterNativePlugins(LumenEngineRef engine);

inline constexpr const char* kNativePluginsModule = "libplenora_native_plugins.so";

}  // namespace plenora::runner
