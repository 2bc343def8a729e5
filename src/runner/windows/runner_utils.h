#pragma once
// Console and command-line helpers of the runner entry.

#include <string>
#include <vector>

namespace plenora::runner {

// Longest wide string WideToUtf8 converts; longer input is cut there.
inline constexpr size_t kMaxWideStringLength = 32767;

// Creates a console and routes the standard output and error streams to it. Does nothing when
// no console can be created.
void OpenDebugConsole();

// The command-line arguments after the program name, as UTF-8. Empty when the command line
// cannot be split.
std::vector<std::string> CollectArguments();

// UTF-16 to UTF-8. None, empty or invalid UTF-16 gives "".
std::string WideToUtf8(const wchar_t* utf16);

// The folder of the running executable with a trailing backslash; empty when it cannot be told.
std::wstring ExecutableFolder();

} // namespace plenora::runner
