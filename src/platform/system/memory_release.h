#pragma once

namespace plenora::platform {

// Hands the memory freed by a page that was left back to the system. The C library keeps freed
// blocks for its own later use; after a large page (hundreds of rows, a canvas) is deleted, most
// of its pages of memory stay resident although nothing uses them. Calls made close together
// make one release, a little after the last, so the release never delays the frame of the page
// that follows. Does nothing where the C library has no such call.
void releaseFreedMemorySoon();

// The release itself, at once (what the timer of releaseFreedMemorySoon runs).
void releaseFreedMemoryNow();

}  // namespace plenora::platform
