#pragma once
// Brings the pages of a range of writable memory in, ready to be written without a fault.
//
// A page of memory new to the process costs a fault the first time it is written, and on a
// virtual machine each fault is a trap to the host too: some ten microseconds a page, tens of
// milliseconds for a few MiB. Where the kernel can populate a range in one call (Linux 5.14 and
// later) that is done, several times cheaper than a fault per page; elsewhere, and for the
// parts of partial pages at the ends, the first byte of each page is written with zero. So the
// contents of the range are undefined afterwards: only for memory whose contents are not yet
// used. Threads other than the caller's must not use the range meanwhile.

#include <cstddef>

namespace plenora::lumen {

void prefaultForWriting(void* start, size_t bytes);

}  // namespace plenora::lumen
