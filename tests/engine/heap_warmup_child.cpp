// Started by the heap warm-up's test: warms the given number of bytes of its main heap (none
// when 0), then allocates 2.3 MB in small blocks and writes to them, as a start-up does, and
// prints the page faults this thread took for that.
#include "engine/heap_warmup.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const size_t warm = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 0;
    {
        plenora::lumen::HeapWarmup warmup;
        warmup.begin(warm);
        warmup.wait();
    }
    // Where the blocks are kept: written through before the count starts.
    static char* blocks[20000];
    std::memset(static_cast<void*>(blocks), 0, sizeof blocks);
    rusage before{};
    ::getrusage(RUSAGE_THREAD, &before);
    for (char*& block : blocks) {
        block = static_cast<char*>(std::malloc(100));
        std::memset(block, 1, 100);
    }
    rusage after{};
    ::getrusage(RUSAGE_THREAD, &after);
    // The blocks are read back, so that none of the writes can be left out.
    long sum = 0;
    for (const char* block : blocks) {
        sum += block[99];
    }
    std::printf("%ld %ld\n", after.ru_minflt - before.ru_minflt, sum);
    return 0;
}
