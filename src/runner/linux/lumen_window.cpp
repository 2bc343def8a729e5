#include "runner/linux/lumen_window.h"

#include "runner/linux/first_paint_line.h"
#include "runner/linux/register_native_plugins.h"

#include <cstdio>

namespace plenora::runner {

LumenWindow::LumenWindow(EngineProject project) : project_(std::move(project)) {}

LumenWindow::~LumenWindow() { ReleaseController(); }

bool LumenWindow::OnWindowCreated(Size clientSize)
{
    ReleaseController();
    const NativeProject native(project_);
    LumenEngineRef newEngine = LumenEngineCreate(native.get());
    // The controller takes the engine over, and destroys it when it cannot start.
    controller_ = newEngine ? LumenViewControllerCreate(clientSize.width, clientSize.height, newEngine) : nullptr;
    if (!controller_) {
        return false;
    }
    LumenEngineRef engine = LumenViewControllerGetEngine(controller_);
    LumenViewRef view = LumenViewControllerGetView(controller_);
    if (!engine || !view) {
        return false;
    }
    if (!RegisterNativePlugins(engine)) {
        return false;
    }
    AttachChild(static_cast<QWidget*>(LumenViewGetNativeWindow(view)));
    LumenEngineSetNextFrameCallback(engine, &LumenWindow::OnNextFrame, this);
    // A frame rendered before the callback was set would otherwise leave the window hidden.
    LumenViewControllerForceRedraw(controller_);
    return true;
}

void LumenWindow::OnWindowDestroyed() { ReleaseController(); }

void LumenWindow::OnNextFrame(void* self)
{
    auto* window = static_cast<LumenWindow*>(self);
    // The two lines the host writes in a normal run: the first frame ready and shown, then the
    // window's first paint on screen; start-up probes time the program by the second.
    if (QWidget* w = window->window()) {
        FirstPaintLine::watch(w, "plenora: first paint on screen");
    }
    window->MakeVisible();
    std::fprintf(stderr, "plenora: first frame shown\n");
    std::fflush(stderr);
}

void LumenWindow::ReleaseController()
{
    if (controller_) {
        LumenViewControllerRef controller = controller_;
        controller_ = nullptr;
        LumenViewControllerDestroy(controller);
    }
}

}  // namespace plenora::runner
