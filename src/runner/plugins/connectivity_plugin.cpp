/*
 * Answers the connectivity channel's one method, "check", with the connection kinds the network
 * backends report, loading them first when they are not there yet.
 */
#include "runner/plugins/connectivity_plugin.h"

#include "runner/plugins/native_plugins.h"
#include "runner/plugins/network_backends.h"
#include "runner/plugins/plugin_channels.h"

namespace plenora::plugins {

ConnectivityPlugin::ConnectivityPlugin(LumenMessengerRef messenger)
    : channel_(messenger, kConnectivityChannel,
               [this](const std::string& method, const Json& args, const PluginReply& reply) {
                   handle(method, args, reply);
               })
{
}

void ConnectivityPlugin::handle(const std::string& method, const Json&, const PluginReply& reply)
{
    // Any method other than "check" gets an error.
    if (method != "check") {
        reply.error(unknownMethod(method));
        return;
    }
    // Without its backends the machine cannot tell.
    NetworkBackends* backends = networkBackends();
    // Without backends the answer is ["other"], the same as the answer for an unknown state.
    reply.result(backends ? backends->connectivityKinds() : Json::array({"other"}));
}

}  // namespace plenora::plugins

extern "C" void ConnectivityPluginRegister(LumenPluginRegistrarRef registrar)
{
    plenora::plugins::registerPlugin<plenora::plugins::ConnectivityPlugin>(registrar);
}
