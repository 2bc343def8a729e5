/*
 * Hosts the engine in the main window. OnWindowCreated turns the project into the engine's UTF-8
 * form, creates the engine and a view controller over it, registers the native plugins, attaches
 * the view and waits for the first frame to show the window. HandleMessage gives the controller
 * the first chance at each message. The controller is the only owner of engine and view, and
 * OnWindowDestroyed and the destructor release it.
 */
#include "lumen_window.h"

#include <string>
#include <vector>

#include "runner/plugins/native_plugin_order.h"
#include "runner_utils.h"

namespace plenora::runner {

namespace {

// The engine's view of a project: UTF-8 copies that live as long as the LumenProject using them.
class NativeProject {
public:
    explicit NativeProject(const EngineProject& project)
        : assets_(WideToUtf8(project.assets_path.c_str())),
          icu_data_(WideToUtf8(project.icu_data_path.c_str())),
          app_module_(WideToUtf8(project.app_module_path.c_str())),
          entry_point_(project.entry_point),
          arguments_(project.entry_arguments)
    {
        // argv_ holds pointers into the strings of arguments_, so arguments_ must not change after
        // this loop, and the object must not be copied, since native_ points into its own members.
        for (const std::string& argument : arguments_)
            argv_.push_back(argument.c_str());
        native_.struct_size = sizeof(native_);
        native_.assets_path = assets_.c_str();
        native_.icu_data_path = icu_data_.c_str();
        native_.app_module_path = app_module_.c_str();
        // An empty entry point becomes null, which selects the module's default entry.
        native_.entry_point = entry_point_.empty() ? nullptr : entry_point_.c_str();
        native_.entry_argc = static_cast<int>(argv_.size());
        // With no arguments the engine gets a null array and a count of 0.
        native_.entry_argv = argv_.empty() ? nullptr : argv_.data();
        native_.option_a = project.options[0];
        native_.option_b = project.options[1];
        native_.option_c = project.options[2];
    }

    const LumenProject* get() const { return &native_; }

private:
    std::string assets_;
    std::string icu_data_;
    std::string app_module_;
    std::string entry_point_;
    std::vector<std::string> arguments_;
    std::vector<const char*> argv_;
    LumenProject native_{};
};

} // namespace

LumenWindow::LumenWindow(const EngineProject& project) : project_(project) {}

LumenWindow::~LumenWindow()
{
    controller_.reset();
}

bool LumenWindow::OnWindowCreated()
{
    if (!Win32Window::OnWindowCreated())
        return false;

    const RECT frame = ClientRect();
    // native lives only until this function returns.
    const NativeProject native(project_);
    LumenEngineRef new_engine = LumenEngineCreate(native.get());
    // The controller takes the engine over, and destroys it when it cannot start.
    controller_.reset(new_engine ? LumenViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top,
                                                             new_engine)
                                 : nullptr);
    if (!controller_)
        return false;
    // Engine and view are taken from the controller, which now owns the engine created above.
    LumenEngineRef engine = LumenViewControllerGetEngine(controller_.get());
    LumenViewRef view = LumenViewControllerGetView(controller_.get());
    if (!engine || !view)
        return false;

    plenora::runner::RegisterNativePluginsInOrder(engine);
    AttachChild(static_cast<HWND>(LumenViewGetNativeWindow(view)));
    // this is the callback's user data, so the window must outlive the engine; releasing the
    // controller in OnWindowDestroyed and in the destructor keeps that order.
    LumenEngineSetNextFrameCallback(engine, &LumenWindow::OnNextFrame, this);
    // A frame rendered before the callback was set would otherwise leave the window hidden.
    LumenViewControllerForceRedraw(controller_.get());
    return true;
}

void LumenWindow::OnNextFrame(void* user_data)
{
    static_cast<LumenWindow*>(user_data)->MakeVisible();
}

LRESULT LumenWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (controller_) {
        intptr_t result = 0;
        // When the controller handles a message, its result is returned and the window's own
        // handling, including the font reload below, is skipped.
        if (LumenViewControllerHandleTopLevelWindowProc(controller_.get(), window, message, wparam, lparam,
                                                        &result))
            return result;
    }
    if (message == WM_FONTCHANGE && controller_)
        LumenEngineReloadSystemFonts(LumenViewControllerGetEngine(controller_.get()));
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void LumenWindow::OnWindowDestroyed()
{
    // Cleared before the engine goes, so that messages sent while the view is destroyed no
    // longer reach it.
    ControllerPtr controller = std::move(controller_);
}

} // namespace plenora::runner
