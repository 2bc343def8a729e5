#pragma once

#include "runner/plugins/plugin_channel.h"

namespace plenora::plugins {

// Tells the app module which kinds of network connection are in use.
class ConnectivityPlugin {
public:
    explicit ConnectivityPlugin(LumenMessengerRef messenger);

private:
    void handle(const std::string& method, const Json& args, const PluginReply& reply);

    PluginChannel channel_;
};

}  // namespace plenora::plugins
