#pragma once

#include <functional>

class QObject;

namespace plenora::platform {

// Very large blocks (32 MiB and more) are mapped each on their own for the whole run, so that
// freeing one gives it back to the system at once; smaller ones, made and freed again with every
// keystroke (a long month's rows), come from the heap, whose free top is kept for them and given
// back by the release after a page is reached. Fixed bounds: the C library otherwise raises them
// with the largest block freed so far. Called once, at the start.
void mapLargeBlocksApart();

// Hands the memory freed by a page that was left back to the system. The C library keeps freed
// blocks for its own later use; after a large page (hundreds of rows, a canvas) is deleted, most
// of its pages of memory stay resident although nothing uses them. Calls made close together
// make one release, a little after the last, so the release never delays the frame of the page
// that follows. Does nothing where the C library has no such call.
void releaseFreedMemorySoon();

// The release itself, at once (what the timer of releaseFreedMemorySoon runs): the caches added
// with addMemoryRelease drop what they can, then the C library's freed blocks go back.
void releaseFreedMemoryNow();

// The C library's part alone; callable on any thread (a cache released on a thread of its own
// ends with it, as its blocks are that thread's).
void trimFreedMemory();

// Runs `drop` with every release, on the thread of the release (the UI thread), until `owner`
// is destroyed: for a cache that can drop what it holds and read it again when asked (a
// database's page cache).
void addMemoryRelease(QObject* owner, std::function<void()> drop);

}  // namespace plenora::platform
