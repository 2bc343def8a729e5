#pragma once
// What the engine hands the app module's entry, lumen_app_main. Plain C.

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LumenAppArgs {
    // Size of this struct, for forward compatibility.
    unsigned long struct_size;
    // The arguments after the program name, UTF-8.
    int argc;
    const char* const* argv;
    // The engine that loaded the module; pass it back to the calls below.
    void* engine;
    // Hands the root view (a QWidget*) to the engine, which takes ownership.
    void (*set_root_view)(void* engine, void* qwidget);
} LumenAppArgs;

typedef int (*LumenAppMainFn)(const LumenAppArgs* args);

#ifdef __cplusplus
}
#endif
