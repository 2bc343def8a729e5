// The entry of libplenora_native_plugins_network.so: the native plugins module opens it and asks
// for the backends (src/runner/linux/network_backends_module.cpp).
#include "runner/plugins/network/qt_network_backends.h"

extern "C" __attribute__((visibility("default"))) plenora::plugins::NetworkBackends* plenora_plugin_network_backends()
{
    return &plenora::plugins::QtNetworkBackends::instance();
}
