// What reaches the Google sign-in's loopback listener: the request head read into a request and
// matched against the sign-in's state.
#include "fuzz_support.h"

#include "features/google_calendar/consent_listener.h"
#include "platform/net/network_stack.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const platform::LoopbackRequest request = platform::parseLoopbackRequest(fuzz::bytes(data, size));
    (void)ConsentListener::isRedirectFor(request, QStringLiteral("state-123"));
    return 0;
}
