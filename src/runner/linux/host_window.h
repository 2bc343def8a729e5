#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>

namespace plenora::runner {

// The host's top-level window on Qt. The toolkit application exists only once the engine made
// it, so a subclass creates its content in OnWindowCreated and adopts it with AttachChild: the
// content widget becomes the window, which fills its client area by construction. The window
// stays hidden until MakeVisible.
class HostWindow {
public:
    struct Point {
        int x;
        int y;
    };
    struct Size {
        int width;
        int height;
    };

    HostWindow();
    virtual ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Creates the window hidden, titled, with its frame at origin and a client area of size, in
    // logical units (the toolkit scales them to the screen). False when no content was attached.
    bool Open(const std::string& title, Point origin, Size size);

    // When set, closing the window ends the event loop.
    void SetQuitWhenClosed(bool quitWhenClosed) { quitWhenClosed_ = quitWhenClosed; }

    // Closes the window as the user would.
    void Close();

    QWidget* window() const { return window_; }

protected:
    // Called by Open with the client size; gives false when the window cannot be made.
    virtual bool OnWindowCreated(Size clientSize) = 0;
    // Called once the window was closed, from the event loop, before the loop may end.
    virtual void OnWindowDestroyed() {}

    // Adopts content as the window and gives it the focus.
    void AttachChild(QWidget* content);
    // Shows the window with its normal size and place.
    void MakeVisible();

private:
    class Events;

    void Destroyed();

    QPointer<QWidget> window_;
    Events* events_ = nullptr;
    bool quitWhenClosed_ = false;
    bool destroyed_ = false;
};

}  // namespace plenora::runner
