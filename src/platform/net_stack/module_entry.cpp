// The entry of the network module data/network.so: the program's app module opens it and asks
// for the stack (src/app/network_stack_module.cpp).
#include "platform/net_stack/qt_network_stack.h"

extern "C" __attribute__((visibility("default"))) plenora::platform::NetworkStack* plenora_network_stack()
{
    return &plenora::platform::QtNetworkStack::instance();
}
