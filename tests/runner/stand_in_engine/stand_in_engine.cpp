// A stand-in for the engine library, for the Win32 runner's tests: it implements the engine's C
// interface with a plain child window as the view, records every call, and lets a test decide
// what the engine answers (see stand_in_control.h). Messages are answered at once, from inside
// the sending call; the runner sends none.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "stand_in_control.h"

struct LumenMessenger_ {
    struct Handler {
        LumenMessageCallback callback;
        void* user_data;
    };
    // Keyed by channel name. At most one handler per channel, and a later registration replaces
    // the earlier one.
    std::map<std::string, Handler> handlers;
};

struct LumenEngine_ {
    // The one pending next-frame callback. A later LumenEngineSetNextFrameCallback replaces it,
    // and DeliverFrame clears it before running it.
    void (*next_frame)(void*) = nullptr;
    void* next_frame_data = nullptr;
    LumenMessenger_ messenger;
    // Owned by the engine and freed in its destructor, in the order plugins first asked for them.
    std::vector<LumenPluginRegistrar_*> registrars;
    ~LumenEngine_();
};

struct LumenPluginRegistrar_ {
    // Counts from 1 in order of first request, so the log can name a registrar without its
    // pointer.
    int number;
    std::string name;
    LumenEngine_* engine;
    void (*destruction_handler)(void*) = nullptr;
    void* destruction_data = nullptr;
};

struct LumenView_ {
    HWND window = nullptr;
};

struct LumenViewController_ {
    LumenEngine_* engine;
    LumenView_ view;
};

struct LumenMessageResponseHandle_ {
    LumenBinaryReply reply;
    void* user_data;
};

// Runs every destruction handler, newest registrar first, before freeing any registrar, so no
// handler runs after its registrar is gone.
LumenEngine_::~LumenEngine_()
{
    for (auto registrar = registrars.rbegin(); registrar != registrars.rend(); ++registrar)
        if ((*registrar)->destruction_handler)
            (*registrar)->destruction_handler((*registrar)->destruction_data);
    for (LumenPluginRegistrar_* registrar : registrars)
        delete registrar;
}

namespace {

// Posted to the view so a frame is delivered from the message loop, not from inside the call that
// asked for it.
constexpr UINT kDeliverFrameMessage = WM_APP + 1;
constexpr wchar_t kViewClassName[] = L"LUMEN_STAND_IN_VIEW";

struct State {
    std::string calls;
    unsigned int dpi = 96;
    bool controller_fails = false;
    // Message to the result the controller reports for it; any message not in here is declined.
    std::map<unsigned int, intptr_t> claimed;
    std::map<unsigned int, int> offered;
    // The most recently created controller, cleared when it is destroyed. Only its view gets
    // frames, and only it is reported by StandInViewWindow.
    LumenViewController_* controller = nullptr;
    // From the environment, for runs inside plenora.exe.
    std::string log_path;
    bool auto_close = false;
};

bool EnvironmentFlag(const char* name)
{
    const char* value = std::getenv(name);
    return value && std::string(value) == "1";
}

State& state()
{
    // Built once, on first use, from the environment. It is allocated and never deleted, so it
    // lives until the process ends.
    static State* instance = [] {
        auto* fresh = new State;
        if (const char* log = std::getenv("LUMEN_STAND_IN_LOG"))
            fresh->log_path = log;
        fresh->controller_fails = EnvironmentFlag("LUMEN_STAND_IN_FAIL");
        fresh->auto_close = EnvironmentFlag("LUMEN_STAND_IN_AUTOCLOSE");
        return fresh;
    }();
    return *instance;
}

void Record(const std::string& line)
{
    State& s = state();
    s.calls += line;
    s.calls += '\n';
    // The file is opened in append mode and closed for each line, so every line is on disk as soon
    // as it is recorded, even if the process then ends abruptly.
    if (!s.log_path.empty()) {
        if (FILE* log = std::fopen(s.log_path.c_str(), "ab")) {
            std::fprintf(log, "%s\n", line.c_str());
            std::fclose(log);
        }
    }
}

std::string Text(const char* value)
{
    return value ? value : "(none)";
}

// Each byte becomes two uppercase hex digits, so any argument bytes log readably; for example "a"
// gives "61". It stops at the first zero byte.
std::string Hex(const char* bytes)
{
    std::string hex;
    char digits[3];
    for (const char* c = bytes; *c; ++c) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(*c));
        hex += digits;
    }
    return hex;
}

std::string ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    if (!window || !GetClassNameW(window, name, 64))
        return "(none)";
    std::string narrow;
    // Each UTF-16 unit is cast to char, which keeps an ASCII class name as it is.
    for (const wchar_t* c = name; *c; ++c)
        narrow += static_cast<char>(*c);
    return narrow;
}

// Records whether the top-level window is visible before and after the callback, and whether its
// class has an icon afterwards, so a test sees what the runner's callback changed.
void DeliverFrame(LumenEngine_* engine, HWND view)
{
    if (!engine->next_frame)
        return;
    HWND top = GetAncestor(view, GA_ROOT);
    Record("frame visible=" + std::to_string(IsWindowVisible(top) ? 1 : 0));
    auto callback = engine->next_frame;
    void* data = engine->next_frame_data;
    // Cleared before the call, so a callback that registers a new one keeps it.
    engine->next_frame = nullptr; // once
    callback(data);
    const bool has_icon = GetClassLongPtrW(top, GCLP_HICON) != 0;
    Record("after-frame visible=" + std::to_string(IsWindowVisible(top) ? 1 : 0) +
           " class-icon=" + std::to_string(has_icon ? 1 : 0));
}

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == kDeliverFrameMessage) {
        State& s = state();
        // Only the current controller's own view delivers; a stray message for another window does
        // nothing.
        if (s.controller && s.controller->view.window == window) {
            DeliverFrame(s.controller->engine, window);
            if (s.auto_close)
                PostMessageW(GetAncestor(window, GA_ROOT), WM_CLOSE, 0, 0);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ViewProcedure), &module);
    return module;
}

HWND CreateViewWindow(int width, int height)
{
    // Registered once per process. If registration failed, every later call returns null, and
    // controller creation then fails just as with the fail setting.
    static const bool registered = [] {
        WNDCLASSW view_class{};
        view_class.lpfnWndProc = &ViewProcedure;
        view_class.hInstance = ThisModule();
        view_class.lpszClassName = kViewClassName;
        return RegisterClassW(&view_class) != 0;
    }();
    if (!registered)
        return nullptr;
    // A child without a parent yet: the host re-parents it into its window.
    return CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE, nullptr,
                           ThisModule(), nullptr);
}

} // namespace

extern "C" {

LUMEN_EXPORT LumenEngineRef LumenEngineCreate(const LumenProject* project)
{
    // A missing project or app module path is recorded and yields no engine.
    if (!project || !project->app_module_path) {
        Record("engine-create malformed");
        return nullptr;
    }
    std::string arguments;
    // Arguments are logged as bracketed hex, one pair per argument, so empty and non-ASCII
    // arguments stay distinguishable.
    for (int i = 0; i < project->entry_argc; ++i) {
        arguments += '[';
        arguments += Hex(project->entry_argv[i]);
        arguments += ']';
    }
    Record("engine-create assets=" + Text(project->assets_path) + " icu=" + Text(project->icu_data_path) +
           " module=" + Text(project->app_module_path) + " entry=" + Text(project->entry_point) +
           " args=" + arguments + " options=" + std::to_string(project->option_a) + "," +
           std::to_string(project->option_b) + "," + std::to_string(project->option_c));
    return new LumenEngine_;
}

LUMEN_EXPORT void LumenEngineDestroy(LumenEngineRef engine)
{
    Record("engine-destroy");
    delete engine;
}

LUMEN_EXPORT LumenViewControllerRef LumenViewControllerCreate(int width, int height, LumenEngineRef engine)
{
    Record("controller-create " + std::to_string(width) + "x" + std::to_string(height));
    State& s = state();
    HWND view = s.controller_fails ? nullptr : CreateViewWindow(width, height);
    // On failure the engine is deleted here, as the control header describes, so the caller must
    // not destroy it again.
    if (!view) {
        std::fprintf(stderr, "stand-in engine: the app module did not start\n");
        delete engine;
        return nullptr;
    }
    auto* controller = new LumenViewController_{engine, {view}};
    s.controller = controller;
    return controller;
}

LUMEN_EXPORT void LumenViewControllerDestroy(LumenViewControllerRef controller)
{
    if (!controller)
        return;
    MSG quit;
    // Looks for a pending WM_QUIT without removing it, so the log shows whether teardown runs
    // after the host has started to quit.
    const bool quit_pending = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
    Record("controller-destroy quit-pending=" + std::to_string(quit_pending ? 1 : 0));
    State& s = state();
    if (s.controller == controller)
        s.controller = nullptr;
    DestroyWindow(controller->view.window);
    // The controller owns its engine: destroying the controller also frees the engine and runs its
    // plugins' destruction handlers.
    delete controller->engine;
    delete controller;
}

LUMEN_EXPORT LumenEngineRef LumenViewControllerGetEngine(LumenViewControllerRef controller)
{
    return controller->engine;
}

LUMEN_EXPORT LumenViewRef LumenViewControllerGetView(LumenViewControllerRef controller)
{
    return &controller->view;
}

LUMEN_EXPORT void LumenViewControllerForceRedraw(LumenViewControllerRef controller)
{
    Record("force-redraw");
    // Only in auto-close mode; otherwise frames come only from StandInDeliverFrame.
    if (state().auto_close)
        PostMessageW(controller->view.window, kDeliverFrameMessage, 0, 0);
}

LUMEN_EXPORT int LumenViewControllerHandleTopLevelWindowProc(LumenViewControllerRef /*controller*/, void* /*hwnd*/,
                                                             unsigned int message, uintptr_t /*wparam*/,
                                                             intptr_t /*lparam*/, intptr_t* result)
{
    State& s = state();
    // Counted whether or not the message is claimed. When it is not claimed, the result is left
    // untouched and 0 is returned.
    ++s.offered[message];
    auto claimed = s.claimed.find(message);
    if (claimed == s.claimed.end())
        return 0;
    *result = claimed->second;
    return 1;
}

LUMEN_EXPORT void* LumenViewGetNativeWindow(LumenViewRef view)
{
    return view->window;
}

LUMEN_EXPORT void LumenEngineSetNextFrameCallback(LumenEngineRef engine, void (*callback)(void*), void* user_data)
{
    State& s = state();
    // Logs the class of the view's parent at this moment, so a test sees whether the host has
    // re-parented the view before asking for a frame. "(none)" means no view for this engine, or
    // no parent.
    HWND view = s.controller && s.controller->engine == engine ? s.controller->view.window : nullptr;
    Record("next-frame-callback view-in=" + ClassOf(view ? GetParent(view) : nullptr));
    engine->next_frame = callback;
    engine->next_frame_data = user_data;
}

LUMEN_EXPORT void LumenEngineReloadSystemFonts(LumenEngineRef /*engine*/)
{
    Record("reload-fonts");
}

LUMEN_EXPORT LumenPluginRegistrarRef LumenEngineGetRegistrarForPlugin(LumenEngineRef engine, const char* plugin_name)
{
    const std::string name = Text(plugin_name);
    LumenPluginRegistrar_* registrar = nullptr;
    // A name asked for again returns the same registrar. For example, "a", "b", "a" gives
    // registrars 1, 2, 1.
    for (LumenPluginRegistrar_* known : engine->registrars)
        if (known->name == name)
            registrar = known;
    if (!registrar) {
        registrar = new LumenPluginRegistrar_{static_cast<int>(engine->registrars.size()) + 1, name, engine};
        engine->registrars.push_back(registrar);
    }
    Record("registrar " + std::to_string(registrar->number) + " " + name);
    return registrar;
}

LUMEN_EXPORT void LumenPluginRegistrarSetDestructionHandler(LumenPluginRegistrarRef registrar,
                                                            void (*handler)(void* user_data), void* user_data)
{
    registrar->destruction_handler = handler;
    registrar->destruction_data = user_data;
}

LUMEN_EXPORT LumenMessengerRef LumenPluginRegistrarGetMessenger(LumenPluginRegistrarRef registrar)
{
    Record("messenger-of " + std::to_string(registrar->number));
    return &registrar->engine->messenger;
}

LUMEN_EXPORT void LumenMessengerSetCallback(LumenMessengerRef messenger, const char* channel,
                                            LumenMessageCallback callback, void* user_data)
{
    Record("channel " + Text(channel));
    // A null callback removes the channel's handler.
    if (callback)
        messenger->handlers[channel] = {callback, user_data};
    else
        messenger->handlers.erase(channel);
}

LUMEN_EXPORT int LumenMessengerSendWithReply(LumenMessengerRef messenger, const char* channel,
                                             const uint8_t* message, size_t message_size, LumenBinaryReply reply,
                                             void* user_data)
{
    auto handler = messenger->handlers.find(channel);
    // With no handler, the reply runs at once with no data; the call reports 1 either way.
    if (handler == messenger->handlers.end()) {
        if (reply)
            reply(nullptr, 0, user_data);
        return 1;
    }
    // The handle carries the reply until the handler answers through LumenMessengerSendResponse,
    // which runs the reply and frees the handle.
    auto* response = new LumenMessageResponseHandle_{reply, user_data};
    handler->second.callback(messenger, channel, message, message_size, response, handler->second.user_data);
    return 1;
}

LUMEN_EXPORT void LumenMessengerSendResponse(LumenMessengerRef /*messenger*/, LumenMessageResponseHandleRef response,
                                             const uint8_t* data, size_t data_size)
{
    if (response->reply)
        response->reply(data, data_size, response->user_data);
    delete response;
}

LUMEN_EXPORT LumenMessengerRef LumenEngineGetMessenger(LumenEngineRef engine)
{
    return &engine->messenger;
}

LUMEN_EXPORT unsigned int LumenGetDpiForMonitor(void* monitor)
{
    // Logs only whether a monitor was passed; the answer is the value set by StandInSetMonitorDpi,
    // or 96 until set.
    Record(std::string("dpi-query monitor=") + (monitor ? "1" : "0"));
    return state().dpi;
}

LUMEN_EXPORT void LumenResyncOutputStreams(void)
{
    Record("resync-streams");
}

// --- test controls ---------------------------------------------------------------------------

LUMEN_EXPORT void StandInReset(void)
{
    // Leaves the log path, the auto-close setting and the current controller as they are.
    State& s = state();
    s.calls.clear();
    s.dpi = 96;
    s.controller_fails = false;
    s.claimed.clear();
    s.offered.clear();
}

LUMEN_EXPORT void StandInSetMonitorDpi(unsigned int dpi)
{
    state().dpi = dpi;
}

LUMEN_EXPORT void StandInSetControllerFails(int fails)
{
    state().controller_fails = fails != 0;
}

LUMEN_EXPORT void StandInClaimMessage(unsigned int message, intptr_t result)
{
    state().claimed[message] = result;
}

LUMEN_EXPORT int StandInOfferedCount(unsigned int message)
{
    auto offered = state().offered.find(message);
    return offered == state().offered.end() ? 0 : offered->second;
}

LUMEN_EXPORT int StandInDeliverFrame(void)
{
    State& s = state();
    // Returns 0 without running anything when there is no controller or no pending callback.
    // Unlike the posted message, it never closes the window afterwards.
    if (!s.controller || !s.controller->engine->next_frame)
        return 0;
    DeliverFrame(s.controller->engine, s.controller->view.window);
    return 1;
}

LUMEN_EXPORT const char* StandInCalls(void)
{
    return state().calls.c_str();
}

LUMEN_EXPORT void* StandInViewWindow(void)
{
    State& s = state();
    return s.controller ? s.controller->view.window : nullptr;
}

} // extern "C"
