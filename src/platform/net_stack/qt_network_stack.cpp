/*
 * Hands out the Qt-based network pieces: each httpTransport() call makes a fresh transport, and
 * each systemConnectivity() call makes a new shared connectivity object.
 */
#include "platform/net_stack/qt_network_stack.h"

#include "platform/net_stack/qt_http_transport.h"
#include "platform/net_stack/system_connectivity.h"

namespace plenora::platform {

std::unique_ptr<HttpTransport> QtNetworkStack::httpTransport()
{
    return std::make_unique<QtHttpTransport>();
}

std::shared_ptr<Connectivity> QtNetworkStack::systemConnectivity()
{
    return std::make_shared<SystemConnectivity>();
}

QtNetworkStack& QtNetworkStack::instance()
{
    // Built on the first call; C++ makes that local static's initialization thread-safe.
    static QtNetworkStack stack;
    return stack;
}

}  // namespace plenora::platform
