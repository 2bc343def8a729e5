#pragma once

struct LumenAppArgs;

namespace plenora {

// The app's main: runs on the engine's UI thread and hands the root view to the engine.
int appMain(const LumenAppArgs* args);

}  // namespace plenora
