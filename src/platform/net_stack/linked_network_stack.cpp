// The network stack of a program that links it in: there at once.
#include "platform/net_stack/qt_network_stack.h"

namespace plenora::platform {

namespace {
NetworkStack* openLinked()
{
    return &QtNetworkStack::instance();
}
}  // namespace

NetworkStackSource networkStackSource()
{
    return {&openLinked, true};
}

}  // namespace plenora::platform
