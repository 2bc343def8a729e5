#pragma once

#include "engine/app_module.h"
#include "engine/engine.h"
#include "engine/lumen_app.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class QEventLoop;

namespace plenora::lumen {

// Starts an engine: makes the toolkit application, loads the app module, runs its entry and
// keeps the view, a hidden top-level widget that holds the module's root view. Renders the
// view's frames itself, so that a frame exists before anyone shows the view.
class ViewController {
public:
    explicit ViewController(std::unique_ptr<Engine> engine);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    LumenViewControllerRef handle() { return reinterpret_cast<LumenViewControllerRef>(this); }
    static ViewController* from(LumenViewControllerRef ref) { return reinterpret_cast<ViewController*>(ref); }
    LumenViewRef viewHandle() { return reinterpret_cast<LumenViewRef>(&viewHandle_); }
    static ViewController* fromView(LumenViewRef ref);

    // Gives false, with the reason written to the standard error, when the engine cannot start.
    bool start(int width, int height);

    Engine& engine() { return *engine_; }
    QWidget* view() const { return view_; }
    // What the host embeds: on Windows the view's window handle, made a child window that the
    // host puts into its own window; elsewhere the view widget itself.
    void* nativeWindow();
    // The host's window is asked to close: gives whether it may (the view's close event was
    // accepted); a refused close leaves the window as it is.
    bool askToClose();
    // Windows: shows the view inside the host's window (when the host's window is shown).
    void showInHost();
    // The root view's page colour; invalid before the root view is there.
    QColor pageColour() const;

    // Renders a new frame soon (from the event loop); nothing before the root view is there.
    void forceRedraw();

    // From the app module.
    void setRootView(QWidget* root);
    void fail(const std::string& reason);

private:
    class View;
    struct ViewHandle {
        ViewController* owner;
    };

    void scheduleFrame();
    void renderFrame();
    void renderIntoBands();
    // Paints the frame into the hidden view's own window buffer; false when it has none.
    bool paintIntoWindow();
#if !defined(_WIN32)
    // Makes the hidden view's window and its buffer, whose pages are brought in on a thread.
    void prepareWindowBuffer();
    // Gives the view's native window the frame just painted as its background, which the window
    // system shows before the window's first paint reaches the screen, and the root view's page
    // colour once that paint is there (or where the frame cannot be the background).
    void setNativeBackground();
#endif
    static void report(const std::string& line);

    std::unique_ptr<Engine> engine_;
    ViewHandle viewHandle_{this};
    bool toolkitAcquired_ = false;
    AppModule module_;
    LumenAppArgs args_{};
    std::vector<const char*> argv_;
    QPointer<QWidget> view_;
    QPointer<QWidget> root_;
#if !defined(_WIN32)
    std::thread bufferPages_;
    // Watches for the first expose of a window whose background is its frame (see above).
    QPointer<QObject> pictureBackground_;
#endif
    bool framePending_ = false;
    bool closingFromHost_ = false;
    bool entryReturned_ = false;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace plenora::lumen
