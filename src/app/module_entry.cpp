// The app module's exported entry: the engine calls it on the UI thread.
#include "engine/lumen_app.h"
#include "main.h"

#if defined(_WIN32)
#define PLENORA_MODULE_EXPORT __declspec(dllexport)
#else
#define PLENORA_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" PLENORA_MODULE_EXPORT int lumen_app_main(const LumenAppArgs* args)
{
    return plenora::appMain(args);
}
