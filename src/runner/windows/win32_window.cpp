/*
 * Hosts the runner's top-level Win32 window. Open registers one window class on demand and creates
 * the window scaled by the DPI of the monitor nearest the requested origin. It passes the object
 * through CreateWindowExW, so the static window procedure can bind the handle to it at WM_NCCREATE
 * and route later messages to HandleMessage. The title bar follows the user's light/dark app
 * setting through a replaceable attribute setter, and the one attached child is kept over the
 * client area. A count of live objects decides when Close may unregister the class.
 */
#include "win32_window.h"

#include <dwmapi.h>

#include "engine/lumen_embedder.h"
#include "resources/resource.h"

namespace plenora::runner {

namespace {

constexpr const wchar_t kWindowClassName[] = L"LUMEN_RUNNER_WIN32_WINDOW";
constexpr const wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kAppsUseLightTheme[] = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers lack the name.
constexpr DWORD kUseImmersiveDarkMode = 20;

// Live Win32Window objects. Only the main thread touches it.
int32_t g_live_windows = 0;

// Tests swap this through ReplaceWindowAttributeSetter; ApplyTitleBarTheme always calls through
// this pointer, never the DWM function directly.
WindowAttributeSetter g_attribute_setter = &DwmSetWindowAttribute;

// Registers the window class on first use and forgets it when unregistered.
class WindowClassRegistrar {
public:
    static WindowClassRegistrar& Instance()
    {
        // Created on first use and kept for the life of the process.
        static WindowClassRegistrar* instance = new WindowClassRegistrar;
        return *instance;
    }

    const wchar_t* ClassName()
    {
        // After a failed attempt, or after Unregister clears the flag, the next call tries to
        // register again.
        if (!registered_) {
            WNDCLASSW window_class{};
            window_class.style = CS_HREDRAW | CS_VREDRAW;
            window_class.lpfnWndProc = &Win32Window::WindowProcedure;
            window_class.hInstance = GetModuleHandleW(nullptr);
            window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
            window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            window_class.lpszClassName = kWindowClassName;
            // On failure the flag stays clear and CreateWindowExW fails for want of a class.
            registered_ = RegisterClassW(&window_class) != 0;
        }
        return kWindowClassName;
    }

    void Unregister()
    {
        // Fails while a window of the class still exists (the destructor's own WM_DESTROY);
        // the class then stays registered until the caller's second attempt.
        if (registered_ && UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr)))
            registered_ = false;
    }

private:
    bool registered_ = false;
};

// Truncates toward zero: 101 logical units at scale 1.25 give 126.25, so 126 pixels.
int Scale(int32_t value, double scale)
{
    return static_cast<int>(value * scale);
}

// Scales the title bar and frame with the monitor's DPI where the system offers it.
void EnableNonClientDpiScalingIfPresent(HWND window)
{
    // User32 is already loaded by this process, so this only adds a reference, which FreeLibrary
    // drops again after the call.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScalingFn = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    // GetProcAddress gives null where the system has no such export, and the call is then skipped.
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

void MoveOverClientArea(HWND child, const RECT& client)
{
    // Client coordinates start at 0,0, so the child covers the parent's whole client area; TRUE
    // asks for a repaint.
    MoveWindow(child, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
}

} // namespace

WindowAttributeSetter ReplaceWindowAttributeSetter(WindowAttributeSetter setter)
{
    // Giving back the previous setter lets a test restore it afterwards.
    WindowAttributeSetter previous = g_attribute_setter;
    g_attribute_setter = setter;
    return previous;
}

void ApplyTitleBarTheme(HWND window)
{
    DWORD light_theme = 0;
    DWORD size = sizeof(light_theme);
    // RRF_RT_REG_DWORD makes a value of any other type fail the read, as does a missing key or
    // value; in every failing case the title bar is left as it is.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightTheme, RRF_RT_REG_DWORD,
                                        nullptr, &light_theme, &size);
    if (status != ERROR_SUCCESS)
        return;
    // AppsUseLightTheme 0 gives dark TRUE; 1 or any other nonzero value gives FALSE, which also
    // clears a dark title bar set earlier.
    const BOOL dark = light_theme == 0 ? TRUE : FALSE;
    // The returned HRESULT is discarded; neither Open nor the message handler depends on it.
    g_attribute_setter(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

Win32Window::Win32Window()
{
    // Counts objects, not windows, so the count stays above zero while any object lives, whether
    // or not it has a window.
    ++g_live_windows;
}

Win32Window::~Win32Window()
{
    // Decremented before Close so the last object's Close sees zero; inside the destructor the
    // virtual hooks resolve to this class's own versions.
    --g_live_windows;
    Close();
}

bool Win32Window::Open(const std::wstring& title, const Point& origin, const Size& size)
{
    // Reopening first destroys any window this object already has, so one object holds at most one
    // window.
    Close();

    const wchar_t* class_name = WindowClassRegistrar::Instance().ClassName();

    const POINT target{origin.x, origin.y};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    // 96 DPI is scale 1.0; at 144 DPI the scale is 1.5, so an origin of (100, 40) and a size of
    // 800x600 become (150, 60) and 1200x900 pixels.
    const double scale = LumenGetDpiForMonitor(monitor) / 96.0;

    // No WS_VISIBLE, so the window stays hidden until MakeVisible. Passing this as the creation
    // parameter lets WM_NCCREATE set window_handle_ before CreateWindowExW returns, which is why
    // the result is only tested for null.
    HWND window = CreateWindowExW(0, class_name, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale),
                                  Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale),
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;

    ApplyTitleBarTheme(window);
    // Open gives the hook's result; a false leaves the created window in place.
    return OnWindowCreated();
}

void Win32Window::Close()
{
    // The hook runs on every Close, including when there is no window and when called from
    // WM_DESTROY.
    OnWindowDestroyed();
    if (window_handle_) {
        // DestroyWindow sends WM_DESTROY at once, which re-enters Close through HandleMessage
        // before this returns.
        DestroyWindow(window_handle_);
        window_handle_ = nullptr;
    }
    // Each live object is counted, so the count reaches zero only in the last object's destructor.
    if (g_live_windows == 0)
        WindowClassRegistrar::Instance().Unregister();
}

bool Win32Window::MakeVisible()
{
    // ShowWindow reports the previous visibility, not success: a hidden window gives false even
    // though it is now shown.
    return ShowWindow(window_handle_, SW_SHOWNORMAL) != 0;
}

void Win32Window::AttachChild(HWND child)
{
    // Stored so WM_SIZE and WM_ACTIVATE keep resizing and refocusing it; a later call replaces it.
    child_handle_ = child;
    // Reparenting comes before the move, since MoveWindow places a child in its parent's client
    // coordinates.
    SetParent(child, window_handle_);
    MoveOverClientArea(child, ClientRect());
    SetFocus(child);
}

void Win32Window::SetQuitWhenClosed(bool quit_when_closed)
{
    quit_when_closed_ = quit_when_closed;
}

RECT Win32Window::ClientRect() const
{
    RECT rect{};
    GetClientRect(window_handle_, &rect);
    return rect;
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // WM_NCCREATE comes before the window's other creation messages and carries the object from
    // Open's CreateWindowExW, which is stored in the window's user data for every later message.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* that = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
        // Non-client DPI scaling has to be enabled while the window handles WM_NCCREATE.
        EnableNonClientDpiScalingIfPresent(window);
        that->window_handle_ = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Messages that arrive before WM_NCCREATE find no object in the user data and go straight to
    // the default procedure.
    if (auto* that = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return that->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // The window is already going; Close only runs the hook (and keeps the class, since this
        // object still lives).
        window_handle_ = nullptr;
        Close();
        if (quit_when_closed_)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // lparam points to the rectangle the system suggests for the new DPI; adopting it resizes
        // the window, and the WM_SIZE that follows refits the child.
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (child_handle_)
            MoveOverClientArea(child_handle_, ClientRect());
        return 0;
    // Any activation change, deactivation included, moves the keyboard focus to the child when
    // there is one.
    case WM_ACTIVATE:
        if (child_handle_)
            SetFocus(child_handle_);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        // The dark attribute is recomputed from the registry each time this message arrives.
        ApplyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::OnWindowCreated()
{
    // An override runs with window_handle_ already set; returning false makes Open return false.
    return true;
}

void Win32Window::OnWindowDestroyed() {}

} // namespace plenora::runner
