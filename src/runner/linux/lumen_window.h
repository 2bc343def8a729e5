#pragma once

#include "runner/linux/engine_project.h"
#include "runner/linux/host_window.h"

namespace plenora::runner {

// The main window: hosts the engine's view, registers the native plugins and shows itself when
// the engine has rendered its first frame.
class LumenWindow : public HostWindow {
public:
    explicit LumenWindow(EngineProject project);
    ~LumenWindow() override;

    LumenViewControllerRef controller() const { return controller_; }

protected:
    bool OnWindowCreated(Size clientSize) override;
    void OnWindowDestroyed() override;

private:
    static void OnNextFrame(void* self);
    void ReleaseController();

    EngineProject project_;
    LumenViewControllerRef controller_ = nullptr;
};

}  // namespace plenora::runner
