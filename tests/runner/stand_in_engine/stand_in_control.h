#pragma once
// Test controls of the stand-in engine library (lumen.dll in the Windows runner's tests). The
// stand-in implements the engine's C interface and records every call it receives as one line.
//
// Started inside plenora.exe it reads its settings from the environment instead:
//   LUMEN_STAND_IN_LOG        file that gets every recorded line as it happens
//   LUMEN_STAND_IN_FAIL       "1": creating a view controller fails
//   LUMEN_STAND_IN_AUTOCLOSE  "1": after the forced redraw, deliver the next frame from the
//                             message loop, then close the top-level window

#include <stdint.h>

#include "engine/lumen_embedder.h"

#ifdef __cplusplus
extern "C" {
#endif

// Forgets the recorded calls and every setting below.
LUMEN_EXPORT void StandInReset(void);
// The DPI that LumenGetDpiForMonitor gives (96 until set).
LUMEN_EXPORT void StandInSetMonitorDpi(unsigned int dpi);
// Makes LumenViewControllerCreate fail (and destroy the engine), as an app module that cannot
// start would.
LUMEN_EXPORT void StandInSetControllerFails(int fails);
// Makes the controller handle message with result instead of declining it.
LUMEN_EXPORT void StandInClaimMessage(unsigned int message, intptr_t result);
// How often a top-level message was offered to the controller.
LUMEN_EXPORT int StandInOfferedCount(unsigned int message);
// Runs the pending next-frame callback, as a first rendered frame does; 0 when none is set.
LUMEN_EXPORT int StandInDeliverFrame(void);
// The recorded calls, one per line, in order.
LUMEN_EXPORT const char* StandInCalls(void);
// The native window of the current view (an HWND), or NULL.
LUMEN_EXPORT void* StandInViewWindow(void);

#ifdef __cplusplus
}
#endif
