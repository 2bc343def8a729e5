/*
 * Helpers for the runner entry: a debug console with the standard streams routed to it, the
 * command line as UTF-8 strings, UTF-16 to UTF-8 conversion and the executable's folder.
 */
#include "runner_utils.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

#include "engine/lumen_embedder.h"

namespace plenora::runner {

void OpenDebugConsole()
{
    if (!AllocConsole())
        return;
    if (!std::freopen("CONOUT$", "w", stdout))
        _dup2(_fileno(stdout), 1);
    // Without its own handle, error output reaches the console through the standard output.
    if (!std::freopen("CONOUT$", "w", stderr))
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio(true);
    // Lets the engine pick up the redirected streams as well.
    LumenResyncOutputStreams();
}

std::vector<std::string> CollectArguments()
{
    int argc = 0;
    // The array comes from the system and is freed with LocalFree once the strings are copied.
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv)
        return {};
    std::vector<std::string> arguments;
    // The first is the program name.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(WideToUtf8(argv[i]));
    LocalFree(argv);
    return arguments;
}

std::string WideToUtf8(const wchar_t* utf16)
{
    if (!utf16)
        return {};
    // The length is passed explicitly, so the result carries no terminating zero; an empty string
    // makes the size query fail and gives "".
    const int length = static_cast<int>(wcsnlen(utf16, kMaxWideStringLength));
    // WC_ERR_INVALID_CHARS makes an unpaired surrogate fail the conversion instead of being
    // replaced.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, length, nullptr, 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::string utf8(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, length, utf8.data(), size, nullptr, nullptr) == 0)
        return {};
    return utf8;
}

std::wstring ExecutableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A result equal to the buffer size means the path was cut, so only a shorter one is
        // complete; the buffer grows 260, 520, 1040 and so on.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // Cut short: try again with room for a long path.
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L'\\');
    // The folder keeps its backslash: "C:\Apps\plenora.exe" gives "C:\Apps\".
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace plenora::runner
