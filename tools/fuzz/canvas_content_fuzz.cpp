// A canvas page's stored content: strokes, stickers and sheet colour, read and written again.
#include "fuzz_support.h"

#include "features/canvas/canvas_models.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CanvasReadResult read = readCanvasContent(fuzz::text(data, size));
    (void)encodeCanvasContent(read.content);
    return 0;
}
