// The native plugins as the program loads them: a module beside the executable
// (libplenora_native_plugins.so) whose one export registers the six with an engine.
#include "runner/linux/register_native_plugins.h"

extern "C" __attribute__((visibility("default"))) int plenora_register_native_plugins(LumenEngineRef engine)
{
    return plenora::runner::RegisterNativePlugins(engine) ? 1 : 0;
}
