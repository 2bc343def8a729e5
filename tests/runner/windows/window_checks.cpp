/*
 * Helpers for the runner tests: they split the recorded call log into lines, read window geometry
 * in screen or parent coordinates, let CHECK_EQ print and compare RECTs, and locate the test
 * executable's folder.
 */
#include "window_checks.h"

#include <sstream>

#include "stand_in_control.h"

namespace plenora::runner::test {

std::vector<std::string> RecordedCalls()
{
    std::vector<std::string> lines;
    std::istringstream in(StandInCalls());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> CallsStartingWith(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

RECT RectInParent(HWND child)
{
    RECT rect = WindowRectOf(child);
    // The RECT is treated as two POINTs, top-left and bottom-right, and mapped from screen
    // coordinates to the parent's client coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT ClientRectOf(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

RECT WindowRectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

std::string Show(const RECT& rect)
{
    std::ostringstream out;
    out << '(' << rect.left << ',' << rect.top << ")-(" << rect.right << ',' << rect.bottom << ')';
    return out.str();
}

bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

bool TakeQuitMessage()
{
    MSG message;
    // Only WM_QUIT is removed; other pending messages stay queued.
    return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A truncated path returns the full buffer size, so the buffer doubles (260, then 520, and
        // so on) until the length fits.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps everything up to and including the last backslash.
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

} // namespace plenora::runner::test
