/*
 * Locates the running executable, through GetModuleFileNameW on Windows or the /proc/self/exe link
 * elsewhere, and resolves relative paths against its folder. resolveAgainstExecutable calls
 * executableFolder, which calls executablePath; when the path cannot be read, the folder is ".".
 */
#include "engine/paths.h"

#if defined(_WIN32)
#include <windows.h>

#include <vector>
#else
#include <climits>
#include <unistd.h>
#endif

namespace plenora::lumen {

#if defined(_WIN32)

// UTF-8 paths with the system's backslashes.
std::string executablePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    // GetModuleFileNameW fills the whole buffer when the path is cut short, so the buffer doubles
    // from MAX_PATH (260, 520, 1040 and so on) until the path fits, and gives up once the buffer
    // has reached 32768 characters.
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        if (n < buffer.size()) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), static_cast<int>(n), nullptr, 0, nullptr,
                                                 nullptr);
            std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
            if (size > 0) {
                WideCharToMultiByte(CP_UTF8, 0, buffer.data(), static_cast<int>(n), out.data(), size, nullptr,
                                    nullptr);
            }
            return out;
        }
        if (buffer.size() >= 32768) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string executableFolder()
{
    const std::string exe = executablePath();
    const size_t slash = exe.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

std::string resolveAgainstExecutable(const std::string& path)
{
    // A leading slash or backslash counts as absolute, and so does a drive letter as in "C:\app".
    const bool absolute = !path.empty() && (path.front() == '\\' || path.front() == '/' ||
                                            (path.size() > 1 && path[1] == ':'));
    if (path.empty() || absolute) {
        return path;
    }
    std::string folder = executableFolder();
    if (folder.back() != '\\' && folder.back() != '/') {
        folder += '\\';
    }
    return folder + path;
}

#else

std::string executablePath()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the length n bounds the string instead.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string executableFolder()
{
    const std::string exe = executablePath();
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // "/opt/p/app" gives "/opt/p"; "/app" gives "/", not an empty string.
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string resolveAgainstExecutable(const std::string& path)
{
    if (path.empty() || path.front() == '/') {
        return path;
    }
    // "data/app.so" with the executable in /opt/p becomes "/opt/p/data/app.so"; a root folder
    // already ends in '/', so no separator is doubled.
    std::string folder = executableFolder();
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder + path;
}

#endif

}  // namespace plenora::lumen
