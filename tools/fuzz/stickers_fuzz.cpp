// The emoji service's answer to a sticker search.
#include "fuzz_support.h"

#include "features/canvas/sticker_catalog.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same bytes give both the status and the body of the answer that the sticker search
    // reads.
    const int status = fuzz::statusFrom(data, size);
    fuzz::answerWith(status, fuzz::bytes(data, size));
    fuzz::run(StickerCatalog::searchOnline(QStringLiteral("gato")));
    return 0;
}
