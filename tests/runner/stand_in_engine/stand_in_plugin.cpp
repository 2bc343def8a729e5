// One stand-in native plugin library. Built once per plugin with STAND_IN_PLUGIN_FUNCTION (its
// registration function) and STAND_IN_PLUGIN_CHANNEL (the message channel it listens on), so the
// engine's record shows which registrar each registration function received.

#include "engine/lumen_embedder.h"

namespace {

void Answer(LumenMessengerRef messenger, const char* /*channel*/, const uint8_t* /*message*/,
            size_t /*message_size*/, LumenMessageResponseHandleRef response, void* /*user_data*/)
{
    LumenMessengerSendResponse(messenger, response, nullptr, 0);
}

} // namespace

extern "C" __declspec(dllexport) void STAND_IN_PLUGIN_FUNCTION(LumenPluginRegistrarRef registrar)
{
    LumenMessengerSetCallback(LumenPluginRegistrarGetMessenger(registrar), STAND_IN_PLUGIN_CHANNEL, &Answer,
                              nullptr);
}
