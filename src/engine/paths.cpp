#include "engine/paths.h"

#include <climits>
#include <unistd.h>

namespace plenora::lumen {

std::string executablePath()
{
    char buffer[PATH_MAX];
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
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string resolveAgainstExecutable(const std::string& path)
{
    if (path.empty() || path.front() == '/') {
        return path;
    }
    std::string folder = executableFolder();
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder + path;
}

}  // namespace plenora::lumen
