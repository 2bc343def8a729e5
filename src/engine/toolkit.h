#pragma once

#include <string>
#include <vector>

namespace plenora::lumen {

// The toolkit application (QApplication), created on first use and shared by every view
// controller of the process. An application that the host or a test made before is used as it
// is; one the engine made goes away with the last controller released outside the event loop.
class Toolkit {
public:
    // Makes sure the application exists, creating it with the program path and the arguments
    // (Qt takes its own options out of its copy; the caller's list stays whole).
    static void acquire(const std::vector<std::string>& arguments);
    static void release();
};

}  // namespace plenora::lumen
