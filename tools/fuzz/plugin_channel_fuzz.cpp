// A request on a native plugin's channel, as the plugins read it.
#include "fuzz_support.h"

#include "runner/plugins/plugin_channel.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const auto request = plugins::PluginChannel::readRequest(data, size)) {
        (void)plugins::PluginChannel::text(request->args, "key");
    }
    return 0;
}
