#include "runner/plugins/connectivity_plugin.h"

#include "runner/plugins/native_plugins.h"
#include "runner/plugins/plugin_channels.h"

namespace plenora::plugins {

namespace {

// Loaded on first use, not at start-up: the backend talks to the system's network service.
QNetworkInformation* backend()
{
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    return loaded ? QNetworkInformation::instance() : nullptr;
}

}  // namespace

ConnectivityPlugin::ConnectivityPlugin(LumenMessengerRef messenger)
    : channel_(messenger, kConnectivityChannel,
               [this](const std::string& method, const Json& args, const PluginReply& reply) {
                   handle(method, args, reply);
               })
{
}

Json ConnectivityPlugin::kindsFor(QNetworkInformation::Reachability reachability,
                                  QNetworkInformation::TransportMedium medium)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    if (reachability == R::Disconnected) {
        return Json::array({"none"});
    }
    switch (medium) {
    case M::Ethernet:
        return Json::array({"ethernet"});
    case M::WiFi:
        return Json::array({"wifi"});
    case M::Cellular:
        return Json::array({"mobile"});
    case M::Bluetooth:
        return Json::array({"bluetooth"});
    case M::Unknown:
        break;
    }
    return Json::array({"other"});
}

void ConnectivityPlugin::handle(const std::string& method, const Json&, const PluginReply& reply)
{
    if (method != "check") {
        reply.error(unknownMethod(method));
        return;
    }
    QNetworkInformation* info = backend();
    reply.result(info ? kindsFor(info->reachability(), info->transportMedium()) : Json::array({"other"}));
}

}  // namespace plenora::plugins

extern "C" void ConnectivityPluginRegister(LumenPluginRegistrarRef registrar)
{
    plenora::plugins::registerPlugin<plenora::plugins::ConnectivityPlugin>(registrar);
}
