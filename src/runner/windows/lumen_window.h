#pragma once
// The main window: a Win32Window that hosts the engine's view, registers the native plugins,
// and shows itself once the engine has rendered its first frame.

#include <memory>

#include "engine/lumen_embedder.h"
#include "engine_project.h"
#include "win32_window.h"

namespace plenora::runner {

class LumenWindow : public Win32Window {
public:
    explicit LumenWindow(const EngineProject& project);
    ~LumenWindow() override;

protected:
    // Offers every message to the engine first; WM_FONTCHANGE also reloads the engine's fonts.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    // Creates the view controller over the client area, registers the plugins and attaches the
    // view; false when the engine or its view cannot be created.
    bool OnWindowCreated() override;
    // Releases the controller: the view goes and the engine shuts down.
    void OnWindowDestroyed() override;

private:
    struct ControllerDeleter {
        void operator()(LumenViewControllerRef controller) const { LumenViewControllerDestroy(controller); }
    };
    using ControllerPtr = std::unique_ptr<LumenViewController_, ControllerDeleter>;

    static void OnNextFrame(void* user_data);

    EngineProject project_;
    ControllerPtr controller_;
};

} // namespace plenora::runner
