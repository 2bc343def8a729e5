// The app module's exported entry: the engine calls it on the UI thread.
#include "engine/lumen_app.h"
#include "main.h"

extern "C" __attribute__((visibility("default"))) int lumen_app_main(const LumenAppArgs* args)
{
    return plenora::appMain(args);
}
