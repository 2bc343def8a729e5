#pragma once

#include "runner/plugins/plugin_channel.h"

#include <QNetworkInformation>

namespace plenora::plugins {

// Tells the app module which kinds of network connection are in use.
class ConnectivityPlugin {
public:
    explicit ConnectivityPlugin(LumenMessengerRef messenger);

    // The answer for a backend's state; without a backend the state is unknown: ["other"].
    static Json kindsFor(QNetworkInformation::Reachability reachability,
                         QNetworkInformation::TransportMedium medium);

private:
    void handle(const std::string& method, const Json& args, const PluginReply& reply);

    PluginChannel channel_;
};

}  // namespace plenora::plugins
