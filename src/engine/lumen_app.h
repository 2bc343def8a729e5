#pragma once
// What the engine hands the app module's entry, lumen_app_main. Plain C.
//
// The entry runs on the UI thread while the engine creates its view controller. It either hands
// over the root view before it returns (LUMEN_APP_OK), or returns LUMEN_APP_PENDING and finishes
// its start-up later from the event loop (the host has registered its plugins by then), ending
// it with set_root_view or with fail. Any other result, a fail before the entry returned, or an
// OK without a root view makes the controller creation fail. Messages the entry sends are
// delivered from the event loop, after the host registered its plugins.
//
// The module does not link the engine: everything it may call is reached through this struct.

#include "engine/lumen_embedder.h"

#ifdef __cplusplus
extern "C" {
#endif

// Results of lumen_app_main. Any other value is a failed start.
#define LUMEN_APP_OK 0
#define LUMEN_APP_PENDING 1

typedef struct LumenAppArgs {
    // Size of this struct, for forward compatibility.
    unsigned long struct_size;
    // The arguments after the program name, UTF-8.
    int argc;
    const char* const* argv;
    // The engine that loaded the module; pass it back to the calls below. Valid while the view
    // controller lives.
    void* engine;
    // Hands the root view (a QWidget*) to the engine, which takes ownership. A later call
    // replaces the root view (the previous one is deleted).
    void (*set_root_view)(void* engine, void* qwidget);
    // Ends a start-up as failed; reason is UTF-8 and is written to the standard error. Called
    // after the entry returned, it ends the event loop with exit code 1.
    void (*fail)(void* engine, const char* reason);

    // The engine's byte-message channels, shared with the native plugins (see
    // lumen_embedder.h for the semantics of each call).
    LumenMessengerRef messenger;
    void (*messenger_set_callback)(LumenMessengerRef messenger, const char* channel,
                                   LumenMessageCallback callback, void* user_data);
    int (*messenger_send_with_reply)(LumenMessengerRef messenger, const char* channel, const uint8_t* message,
                                     size_t message_size, LumenBinaryReply reply, void* user_data);
    void (*messenger_send_response)(LumenMessengerRef messenger, LumenMessageResponseHandleRef response,
                                    const uint8_t* data, size_t data_size);

    // The asset folder, absolute, UTF-8 (fonts and icons).
    const char* assets_path;

    // The widget the root view is shown in (a QWidget*), valid while the view controller lives.
    // A root view made as its child is handed over where it is; one made elsewhere is moved into
    // it, and the toolkit then styles its whole tree once more. Only there when struct_size
    // covers it.
    void* root_parent;
} LumenAppArgs;

typedef int (*LumenAppMainFn)(const LumenAppArgs* args);

#ifdef __cplusplus
}
#endif
