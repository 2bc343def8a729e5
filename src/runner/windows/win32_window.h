#pragma once
// The runner's top-level Win32 window: one window class per process, creation scaled to the DPI
// of the monitor it opens on, a title bar that follows the user's app theme, and one child window
// (the engine's view) kept over the whole client area.

#include <windows.h>

#include <cstdint>
#include <string>

namespace plenora::runner {

// How a window attribute is set: DwmSetWindowAttribute unless replaced.
using WindowAttributeSetter = HRESULT(WINAPI*)(HWND window, DWORD attribute, LPCVOID value, DWORD size);

// Replaces the call that sets the title bar's dark-mode attribute and gives the one it replaced.
// Wine draws no DWM title bar, so tests watch the call through this.
WindowAttributeSetter ReplaceWindowAttributeSetter(WindowAttributeSetter setter);

// Darkens the window's title bar when the user's apps use the dark theme ("AppsUseLightTheme" is
// 0), lightens it when they use the light one, and leaves it alone when the value can't be read.
void ApplyTitleBarTheme(HWND window);

class Win32Window {
public:
    struct Point {
        int32_t x;
        int32_t y;
    };
    struct Size {
        int32_t width;
        int32_t height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window, hidden, at origin and size in logical units scaled by the DPI of the
    // monitor nearest the origin. True when the window exists and OnWindowCreated succeeded.
    bool Open(const std::wstring& title, const Point& origin, const Size& size);
    // Destroys the window if there is one; the last object also unregisters the window class.
    void Close();
    // Shows the window (SW_SHOWNORMAL); true when it was already visible.
    bool MakeVisible();
    // Makes child the window that fills the client area, and gives it the keyboard focus.
    void AttachChild(HWND child);
    // When set, destroying the window posts the quit message.
    void SetQuitWhenClosed(bool quit_when_closed);
    RECT ClientRect() const;
    HWND GetHandle() const { return window_handle_; }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    // Runs at the end of Open; the base gives true.
    virtual bool OnWindowCreated();
    // Runs when the window is being destroyed; the base does nothing.
    virtual void OnWindowDestroyed();

private:
    bool quit_when_closed_ = false;
    HWND window_handle_ = nullptr;
    HWND child_handle_ = nullptr;
};

} // namespace plenora::runner
