// The quote service's answer for the journal's daily quote.
#include "fuzz_support.h"

#include "features/onboarding/journal_prompts_service.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)JournalPromptsService::quoteFromBody(fuzz::bytes(data, size));
    return 0;
}
