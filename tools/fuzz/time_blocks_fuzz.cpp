// A day plan's time_blocks column, read as the daily page reads it; what it writes back reads
// as the same blocks.
#include "fuzz_support.h"

#include "features/calendar/daily_time_blocks.h"

#include <cstdio>
#include <cstdlib>

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DailyTimeBlocks blocks = DailyTimeBlocks::parse(fuzz::text(data, size));
    const DailyTimeBlocks again = DailyTimeBlocks::parse(QString::fromStdString(blocks.toJson().dump()));
    if (!(again == blocks)) {
        std::fprintf(stderr, "time blocks: written blocks read back otherwise\n");
        std::abort();
    }
    return 0;
}
