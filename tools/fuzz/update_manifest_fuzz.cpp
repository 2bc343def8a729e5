// The update manifest the update check downloads.
#include "fuzz_support.h"

#include "features/updates/update_manifest.h"

#include <exception>

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const UpdateManifest manifest = UpdateManifest::parse(fuzz::bytes(data, size));
        (void)buildNumberOf(manifest.version);
    } catch (const std::exception&) {
        // A manifest refused, as the update check reports it.
    }
    return 0;
}
