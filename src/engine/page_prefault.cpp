#include "engine/page_prefault.h"

#include <algorithm>
#include <cstdint>

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace plenora::lumen {

namespace {

#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif
#endif

size_t pageSize()
{
#if defined(_WIN32)
    return 4096;
#else
    static const auto size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return size;
#endif
}

#if defined(__linux__)
// In steps of a bounded size: the kernel holds the process's map lock for reading through each
// call, and the other threads' own faults and mappings (the heap growing) wait for it meanwhile.
bool populate(uintptr_t from, uintptr_t to)
{
    constexpr uintptr_t kStep = 64 * 1024;
    for (uintptr_t at = from; at < to; at += kStep) {
        if (::madvise(reinterpret_cast<void*>(at), std::min(kStep, to - at), MADV_POPULATE_WRITE) != 0) {
            // Only the first step can fail for want of the call; a later failure leaves the
            // rest to the fallback, which writes every page again, harmlessly.
            return false;
        }
    }
    return true;
}
#endif

}  // namespace

void prefaultForWriting(void* start, size_t bytes)
{
    if (!start || bytes == 0) {
        return;
    }
    const size_t page = pageSize();
    auto* first = static_cast<char*>(start);
    char* const end = first + bytes;
#if defined(__linux__)
    const uintptr_t alignedFrom = (reinterpret_cast<uintptr_t>(first) + page - 1) & ~(page - 1);
    const uintptr_t alignedTo = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
    if (alignedTo > alignedFrom && populate(alignedFrom, alignedTo)) {
        // The partial pages at either end, which lie only partly inside the range.
        *static_cast<volatile char*>(first) = 0;
        *static_cast<volatile char*>(end - 1) = 0;
        return;
    }
#endif
    // Each page from the range's first byte on: one write lands in every page the range touches.
    for (char* at = first; at < end; at += page) {
        *static_cast<volatile char*>(at) = 0;
    }
    *static_cast<volatile char*>(end - 1) = 0;
}

}  // namespace plenora::lumen
