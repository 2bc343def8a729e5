#pragma once
// The heap's next pages, brought in on a thread of their own while the start-up goes on.
//
// Memory new to the process is dear the first time it is written: every page costs a fault
// (and on a virtual machine that maps guest pages lazily, a second trap), several microseconds
// each, while the same page reused costs nothing. The start-up's main thread allocates a few
// MiB before its first frame, all of it new. `begin` takes that much from the heap's end, in
// pieces the C library serves from its heap (not mapped apart), and a thread brings the pages
// of each piece in (page_prefault.h) and then gives the piece back: the main thread's next
// allocations are served from pages already in, never from a page the thread still holds. A
// small block taken after the pieces and kept keeps the heap's top beyond them, so that the
// pieces given back are not returned to the system at once.
//
// Only where the C library is glibc; elsewhere it does nothing, and in a sanitizer build too
// (its allocator is not the C library's, and the kept block would be reported as a leak).

#include <cstddef>
#include <thread>
#include <vector>

namespace plenora::lumen {

class HeapWarmup {
public:
    HeapWarmup() = default;
    ~HeapWarmup();
    HeapWarmup(const HeapWarmup&) = delete;
    HeapWarmup& operator=(const HeapWarmup&) = delete;

    // On the thread whose allocations are to be served (its heap is the one used). Once.
    void begin(size_t bytes);
    // Until every piece has been written and given back.
    void wait();

private:
    std::thread thread_;
};

}  // namespace plenora::lumen
