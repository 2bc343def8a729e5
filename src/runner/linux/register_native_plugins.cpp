#include "runner/linux/register_native_plugins.h"

#include "runner/plugins/native_plugin_order.h"
#include "runner/plugins/network_backends.h"

namespace plenora::runner {

bool RegisterNativePlugins(LumenEngineRef engine)
{
    RegisterNativePluginsInOrder(engine);
    // What the connectivity and secure storage plugins need of the network libraries loads
    // after the window is up, not before it.
    plugins::loadNetworkBackendsOnceShown();
    return true;
}

}  // namespace plenora::runner
