#pragma once

#include <string>
#include <vector>

namespace plenora::runner {

// The arguments after the program name as UTF-8, in order. The program name is never passed.
std::vector<std::string> CollectArguments(int argc, char** argv);

// One argument as UTF-8: Linux hands over bytes, which are taken as UTF-8; bytes that are not
// valid UTF-8 give the empty string. Longer arguments are cut to their first 32,767 UTF-16
// units, never inside a character, as on the Windows host.
std::string ArgumentToUtf8(const char* argument);

// The folder of the running executable.
std::string ExecutableFolder();

}  // namespace plenora::runner
