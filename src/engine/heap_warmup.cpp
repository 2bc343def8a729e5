#include "engine/heap_warmup.h"
#include "engine/page_prefault.h"
#include "engine/sanitized_build.h"

#include <cstdlib>

namespace plenora::lumen {

#if defined(__GLIBC__) && !PLENORA_SANITIZED_BUILD
namespace {
// Under the C library's bound for blocks mapped on their own (128 KiB unless raised), so that
// every piece comes from the heap.
constexpr size_t kPieceBytes = 64 * 1024;
// Above the sizes the C library keeps in its per-thread and fast lists: the kept block comes
// from the heap's end rather than from a small block given back earlier.
constexpr size_t kKeptBlockBytes = 2048;
}  // namespace
#endif

HeapWarmup::~HeapWarmup()
{
    wait();
}

void HeapWarmup::begin(size_t bytes)
{
#if defined(__GLIBC__) && !PLENORA_SANITIZED_BUILD
    if (thread_.joinable() || bytes == 0) {
        return;
    }
    std::vector<char*> pieces;
    pieces.reserve(bytes / kPieceBytes + 1);
    for (size_t taken = 0; taken < bytes; taken += kPieceBytes) {
        if (auto* piece = static_cast<char*>(std::malloc(kPieceBytes))) {
            pieces.push_back(piece);
        }
    }
    // Never freed: one block for the program's life.
    (void)std::malloc(kKeptBlockBytes);
    thread_ = std::thread([pieces = std::move(pieces)] {
        for (char* piece : pieces) {
            // The piece is still taken: nobody else reads or writes it meanwhile.
            prefaultForWriting(piece, kPieceBytes);
            std::free(piece);
        }
    });
#else
    (void)bytes;
#endif
}

void HeapWarmup::wait()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace plenora::lumen
