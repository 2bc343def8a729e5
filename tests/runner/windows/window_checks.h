#pragma once
// Helpers shared by the runner's tests.

#include <windows.h>

#include <string>
#include <vector>

namespace plenora::runner::test {

// The stand-in engine's recorded calls, one entry per line.
std::vector<std::string> RecordedCalls();
// Lines of calls that start with prefix.
std::vector<std::string> CallsStartingWith(const std::vector<std::string>& calls, const std::string& prefix);

// The child's rectangle in its parent's client coordinates, and the parent's client rectangle.
RECT RectInParent(HWND child);
RECT ClientRectOf(HWND window);
RECT WindowRectOf(HWND window);
std::string Show(const RECT& rect);
bool operator==(const RECT& a, const RECT& b);

// Takes a posted quit message off this thread's queue; true when there was one.
bool TakeQuitMessage();

// The folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();

} // namespace plenora::runner::test
