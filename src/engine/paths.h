#pragma once

#include <string>

namespace plenora::lumen {

// The running executable (from /proc/self/exe).
std::string executablePath();

// The folder of the running executable (from /proc/self/exe), without a trailing slash.
std::string executableFolder();

// An absolute path stays as it is; a relative one is taken against the executable's folder,
// never the working folder, so that a start from any folder finds the package.
std::string resolveAgainstExecutable(const std::string& path);

}  // namespace plenora::lumen
