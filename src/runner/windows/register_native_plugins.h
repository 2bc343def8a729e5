#pragma once

#include "engine/lumen_embedder.h"

namespace plenora::runner {

// Registers the six native plugin libraries with a running engine, in their fixed order: app
// links, connectivity, file selection, secure storage, SQLite, URL launching.
void RegisterNativePlugins(LumenEngineRef engine);

} // namespace plenora::runner
