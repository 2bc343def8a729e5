// The C interface of the engine, over the classes of this folder.
#include "engine/lumen_embedder.h"

#include "engine/engine.h"
#include "engine/view_controller.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <iostream>

#if defined(_WIN32)
#include <windows.h>
#endif

using plenora::lumen::Engine;
using plenora::lumen::Messenger;
using plenora::lumen::PluginRegistrar;
using plenora::lumen::ViewController;

namespace {

std::vector<uint8_t> bytes(const uint8_t* data, size_t size)
{
    return data && size ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

}  // namespace

extern "C" {

LumenEngineRef LumenEngineCreate(const LumenProject* project)
{
    std::unique_ptr<Engine> engine = Engine::create(project);
    if (!engine) {
        std::fprintf(stderr, "lumen: the project is malformed (no app module path)\n");
        return nullptr;
    }
    return engine.release()->handle();
}

void LumenEngineDestroy(LumenEngineRef engine)
{
    Engine* self = Engine::from(engine);
    if (!self) {
        return;
    }
    if (self->controller()) {
        std::fprintf(stderr, "lumen: an engine owned by a view controller goes with the controller\n");
        return;
    }
    delete self;
}

LumenViewControllerRef LumenViewControllerCreate(int width, int height, LumenEngineRef engine)
{
    Engine* self = Engine::from(engine);
    if (!self) {
        return nullptr;
    }
    if (self->controller()) {
        std::fprintf(stderr, "lumen: the engine already has a view controller\n");
        return nullptr;
    }
    auto* controller = new ViewController(std::unique_ptr<Engine>(self));
    if (!controller->start(width, height)) {
        delete controller;
        return nullptr;
    }
    return controller->handle();
}

void LumenViewControllerDestroy(LumenViewControllerRef controller)
{
    delete ViewController::from(controller);
}

LumenEngineRef LumenViewControllerGetEngine(LumenViewControllerRef controller)
{
    ViewController* self = ViewController::from(controller);
    return self ? self->engine().handle() : nullptr;
}

LumenViewRef LumenViewControllerGetView(LumenViewControllerRef controller)
{
    ViewController* self = ViewController::from(controller);
    return self && self->view() ? self->viewHandle() : nullptr;
}

void LumenViewControllerForceRedraw(LumenViewControllerRef controller)
{
    if (ViewController* self = ViewController::from(controller)) {
        self->forceRedraw();
    }
}

#if defined(_WIN32)
int LumenViewControllerHandleTopLevelWindowProc(LumenViewControllerRef controller, void* window, unsigned int message,
                                                uintptr_t wparam, intptr_t, intptr_t* result)
{
    // The view is a child window of the host's window, with its own window procedure; the host's
    // messages tell it when to show itself, and the host's background is the page's colour, so
    // that the moment the window is shown, before the view's first paint reaches the screen,
    // shows the page rather than black. Every other message goes on to the host.
    ViewController* self = ViewController::from(controller);
    if (self && (message == WM_CLOSE || message == WM_QUERYENDSESSION)) {
        // The user closing the window, or Windows ending the session: the app module may keep
        // the window open (it asks about unsaved work first). A close it allows goes on to the
        // host, whose default handling destroys the window; ending the session is allowed by
        // answering TRUE.
        if (!self->askToClose()) {
            if (result) {
                *result = 0;
            }
            return 1;
        }
        if (message == WM_QUERYENDSESSION) {
            if (result) {
                *result = TRUE;
            }
            return 1;
        }
        return 0;
    }
    if (self && message == WM_SHOWWINDOW && wparam) {
        self->showInHost();
    }
    if (self && message == WM_ERASEBKGND && window && wparam) {
        const QColor page = self->pageColour();
        if (page.isValid()) {
            RECT area{};
            GetClientRect(static_cast<HWND>(window), &area);
            HBRUSH brush = CreateSolidBrush(RGB(page.red(), page.green(), page.blue()));
            FillRect(reinterpret_cast<HDC>(wparam), &area, brush);
            DeleteObject(brush);
            if (result) {
                *result = 1;
            }
            return 1;
        }
    }
    return 0;
}
#else
int LumenViewControllerHandleTopLevelWindowProc(LumenViewControllerRef, void*, unsigned int, uintptr_t, intptr_t,
                                                intptr_t*)
{
    // The toolkit receives its own window events here; nothing is offered from outside.
    return 0;
}
#endif

void* LumenViewGetNativeWindow(LumenViewRef view)
{
    ViewController* owner = ViewController::fromView(view);
    return owner ? owner->nativeWindow() : nullptr;
}

void LumenEngineSetNextFrameCallback(LumenEngineRef engine, void (*callback)(void*), void* user_data)
{
    if (Engine* self = Engine::from(engine)) {
        self->setNextFrameCallback(callback, user_data);
    }
}

void LumenEngineReloadSystemFonts(LumenEngineRef engine)
{
    if (Engine* self = Engine::from(engine)) {
        self->reloadSystemFonts();
    }
}

LumenPluginRegistrarRef LumenEngineGetRegistrarForPlugin(LumenEngineRef engine, const char* plugin_name)
{
    Engine* self = Engine::from(engine);
    if (!self || !plugin_name) {
        return nullptr;
    }
    return self->registrar(plugin_name)->handle();
}

LumenMessengerRef LumenPluginRegistrarGetMessenger(LumenPluginRegistrarRef registrar)
{
    PluginRegistrar* self = PluginRegistrar::from(registrar);
    return self ? self->engine()->messenger().handle() : nullptr;
}

void LumenPluginRegistrarSetDestructionHandler(LumenPluginRegistrarRef registrar, void (*handler)(void*),
                                               void* user_data)
{
    if (PluginRegistrar* self = PluginRegistrar::from(registrar)) {
        self->setDestructionHandler(handler, user_data);
    }
}

LumenMessengerRef LumenEngineGetMessenger(LumenEngineRef engine)
{
    Engine* self = Engine::from(engine);
    return self ? self->messenger().handle() : nullptr;
}

void LumenMessengerSetCallback(LumenMessengerRef messenger, const char* channel, LumenMessageCallback callback,
                               void* user_data)
{
    if (Messenger* self = Messenger::from(messenger); self && channel) {
        self->setHandler(channel, callback, user_data);
    }
}

int LumenMessengerSendWithReply(LumenMessengerRef messenger, const char* channel, const uint8_t* message,
                                size_t message_size, LumenBinaryReply reply, void* user_data)
{
    Messenger* self = Messenger::from(messenger);
    if (!self || !channel) {
        return 0;
    }
    return self->send(channel, bytes(message, message_size), reply, user_data) ? 1 : 0;
}

void LumenMessengerSendResponse(LumenMessengerRef messenger, LumenMessageResponseHandleRef response,
                                const uint8_t* data, size_t data_size)
{
    Messenger::respond(messenger, response, bytes(data, data_size));
}

#if defined(_WIN32)
unsigned int LumenGetDpiForMonitor(void* monitor)
{
    // Asked before the toolkit exists (the host sizes its window with it), so from the system.
    constexpr unsigned int kUnknown = 96;
    if (monitor) {
        using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
        if (HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
            auto* getDpi =
                reinterpret_cast<GetDpiForMonitorFn>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
            UINT x = 0;
            UINT y = 0;
            const bool ok = getDpi && SUCCEEDED(getDpi(static_cast<HMONITOR>(monitor), 0 /* effective */, &x, &y));
            FreeLibrary(shcore);
            if (ok && x > 0) {
                return x;
            }
        }
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<unsigned int>(dpi) : kUnknown;
}
#else
unsigned int LumenGetDpiForMonitor(void* monitor)
{
    constexpr unsigned int kUnknown = 96;
    if (!qGuiApp) {
        return kUnknown;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (monitor) {
        // Only a screen the toolkit knows is read; any other handle is unknown.
        screen = nullptr;
        for (QScreen* candidate : QGuiApplication::screens()) {
            if (candidate == monitor) {
                screen = candidate;
            }
        }
    }
    if (!screen) {
        return kUnknown;
    }
    const long dpi = std::lround(screen->logicalDotsPerInch());
    return dpi > 0 ? static_cast<unsigned int>(dpi) : kUnknown;
}
#endif

void LumenResyncOutputStreams(void)
{
    // The engine writes through stdio and the standard streams; both are re-flushed so that
    // nothing buffered before the host moved the streams is lost.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

}  // extern "C"
