#pragma once

#include "engine/lumen_embedder.h"

namespace plenora::runner {

// Registers the six native plugins with the engine, in their fixed order.
void RegisterNativePlugins(LumenEngineRef engine);

}  // namespace plenora::runner
