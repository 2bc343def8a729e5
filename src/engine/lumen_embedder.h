#pragma once
// The engine layer's embedding interface: plain C, so that any host (the Linux runner, the
// Win32 runner, a test stand-in) can drive the engine without knowing how it is built.
//
// Lifetime: a host builds a LumenProject, creates an engine from it, then a view controller for
// the engine. Creating the controller starts the engine: it creates the toolkit application on
// first use, loads the app module (the project's app_module_path), and runs its entry
// (lumen_app_main) on the UI thread. Destroying the controller destroys the view and shuts the
// engine down.

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(LUMEN_BUILDING)
#    define LUMEN_EXPORT __declspec(dllexport)
#  else
#    define LUMEN_EXPORT __declspec(dllimport)
#  endif
#else
#  define LUMEN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LumenEngine_* LumenEngineRef;
typedef struct LumenViewController_* LumenViewControllerRef;
typedef struct LumenView_* LumenViewRef;
typedef struct LumenPluginRegistrar_* LumenPluginRegistrarRef;
typedef struct LumenMessenger_* LumenMessengerRef;

// Paths are UTF-8 on every platform (the Win32 runner converts its wide strings). A relative
// path is resolved against the folder of the running executable, never the working folder.
typedef struct {
    size_t struct_size;            // sizeof(LumenProject)
    const char* assets_path;       // "data/lumen_assets"
    const char* icu_data_path;     // "data/icudtl.dat"; may be absent (Qt brings its own ICU)
    const char* app_module_path;   // "data/app.so"
    const char* entry_point;       // NULL or "": the module's default entry, lumen_app_main
    int entry_argc;                // arguments for the app module, UTF-8
    const char* const* entry_argv;
    int32_t option_a;              // three integer options, reserved: 0
    int32_t option_b;
    int32_t option_c;
} LumenProject;

// --- engine and view controller ---------------------------------------------------------------

// Copies the project; gives NULL when it is malformed (no module path).
LUMEN_EXPORT LumenEngineRef LumenEngineCreate(const LumenProject* project);
// Destroys an engine that no controller took over (an engine owned by a controller goes with it).
LUMEN_EXPORT void LumenEngineDestroy(LumenEngineRef engine);

// Creates a view of width x height physical pixels (on Linux: the toolkit's device-independent
// pixels) for the engine and starts it: the toolkit application is created on first use, the app
// module is loaded and its entry runs on the calling (UI) thread (see lumen_app.h; a module whose
// start-up goes on after its entry returned hands over its root view later). The view stays
// hidden: showing it is the host's. The controller takes ownership of the engine. Gives NULL
// when the engine cannot start (module missing, entry missing, entry failed, no root view): the
// reason is written to the standard error, and the engine is destroyed. An engine can start one
// controller.
LUMEN_EXPORT LumenViewControllerRef LumenViewControllerCreate(int width, int height, LumenEngineRef engine);
LUMEN_EXPORT void LumenViewControllerDestroy(LumenViewControllerRef controller);
LUMEN_EXPORT LumenEngineRef LumenViewControllerGetEngine(LumenViewControllerRef controller);
LUMEN_EXPORT LumenViewRef LumenViewControllerGetView(LumenViewControllerRef controller);
// Renders a new frame of the view (also when it is hidden).
LUMEN_EXPORT void LumenViewControllerForceRedraw(LumenViewControllerRef controller);
// Offers a top-level window message. Gives 1 and sets *result when the engine handled it,
// 0 when it declined (always on Linux). A close (WM_CLOSE, WM_QUERYENDSESSION) is the view's
// close: when the app module refuses it the message is handled and the window stays; a view
// closed from inside posts WM_CLOSE to the host's window. On Linux the view is the window and
// its close event is the window's.
LUMEN_EXPORT int LumenViewControllerHandleTopLevelWindowProc(LumenViewControllerRef controller, void* hwnd,
                                                             unsigned int message, uintptr_t wparam,
                                                             intptr_t lparam, intptr_t* result);

// The native window of the view: an HWND on Windows, the top-level QWidget* on Linux.
LUMEN_EXPORT void* LumenViewGetNativeWindow(LumenViewRef view);

// Calls callback(user_data) once, on the UI thread and never from inside this call, when the app
// module has handed over its root view and the next frame of it has been rendered (the engine
// renders a frame itself when the root view arrives and on every forced redraw, also while the
// view is hidden). Replaces a callback set earlier; NULL clears it.
LUMEN_EXPORT void LumenEngineSetNextFrameCallback(LumenEngineRef engine, void (*callback)(void* user_data),
                                                  void* user_data);
// Re-reads the system fonts (after fonts were installed or removed).
LUMEN_EXPORT void LumenEngineReloadSystemFonts(LumenEngineRef engine);

// --- plugins and messages ---------------------------------------------------------------------

// The registrar under which a plugin named plugin_name registers itself; the same name gives
// the same registrar. Owned by the engine.
LUMEN_EXPORT LumenPluginRegistrarRef LumenEngineGetRegistrarForPlugin(LumenEngineRef engine, const char* plugin_name);
LUMEN_EXPORT LumenMessengerRef LumenPluginRegistrarGetMessenger(LumenPluginRegistrarRef registrar);
// Sets the function the engine calls when it shuts down, before its messenger goes, so that a
// plugin can release what it registered (NULL clears it). Handlers run in reverse order of the
// registrars' creation.
LUMEN_EXPORT void LumenPluginRegistrarSetDestructionHandler(LumenPluginRegistrarRef registrar,
                                                            void (*handler)(void* user_data), void* user_data);

// A reply handle: answer a message exactly once with LumenMessengerSendResponse.
typedef struct LumenMessageResponseHandle_* LumenMessageResponseHandleRef;

typedef void (*LumenMessageCallback)(LumenMessengerRef messenger, const char* channel, const uint8_t* message,
                                     size_t message_size, LumenMessageResponseHandleRef response,
                                     void* user_data);
typedef void (*LumenBinaryReply)(const uint8_t* reply, size_t reply_size, void* user_data);

// Byte-message channels. A channel is a UTF-8 name; one handler per channel. Every call may come
// from any thread; handlers and replies always run on the UI thread, never from inside the call
// that caused them. One messenger per engine, shared by the plugins and the app module.

// Sets (or with NULL clears) the handler of a byte-message channel. The handler owns the
// response handle and answers it exactly once with LumenMessengerSendResponse.
LUMEN_EXPORT void LumenMessengerSetCallback(LumenMessengerRef messenger, const char* channel,
                                            LumenMessageCallback callback, void* user_data);
// Sends a message (the bytes are copied); reply (may be NULL) is called once on the UI thread with
// the answer, or with (NULL, 0) when no handler listens on the channel. Gives 1 when the message
// was taken, 0 for a NULL messenger or channel. When the engine goes away first, reply is
// never called.
LUMEN_EXPORT int LumenMessengerSendWithReply(LumenMessengerRef messenger, const char* channel,
                                             const uint8_t* message, size_t message_size, LumenBinaryReply reply,
                                             void* user_data);
// Answers a message (the bytes are copied). A handle answers once: a second answer, or an answer
// after the engine went away, is dropped with a line on the standard error.
LUMEN_EXPORT void LumenMessengerSendResponse(LumenMessengerRef messenger, LumenMessageResponseHandleRef response,
                                             const uint8_t* data, size_t data_size);
// The engine's messenger (what the app module talks through).
LUMEN_EXPORT LumenMessengerRef LumenEngineGetMessenger(LumenEngineRef engine);

// --- process services ------------------------------------------------------------------------

// DPI of a monitor (an HMONITOR on Windows, a QScreen* on Linux; NULL means the primary screen).
// 96 when unknown.
LUMEN_EXPORT unsigned int LumenGetDpiForMonitor(void* monitor);
// Re-binds the engine's output streams after the host changed the process's standard streams.
LUMEN_EXPORT void LumenResyncOutputStreams(void);

#ifdef __cplusplus
}
#endif
