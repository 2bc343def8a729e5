// The network stack of the program: the module data/network.so beside this app module, opened
// when first needed (network_stack.h).
#include "platform/net/network_stack.h"

namespace plenora::platform {

namespace {

NetworkStack* openModule()
{
    return openModuleBeside<NetworkStack>(reinterpret_cast<const void*>(&openModule), "network.so",
                                          "plenora_network_stack",
                                          "plenora: the app module's own path is unknown; no network module");
}

}  // namespace

NetworkStackSource networkStackSource()
{
    return {&openModule, false};
}

}  // namespace plenora::platform
