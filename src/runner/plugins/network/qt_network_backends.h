#pragma once

#include "runner/plugins/network_backends.h"

#include <QNetworkInformation>

namespace plenora::plugins {

// The backends on Qt Network's network information and QtKeychain.
class QtNetworkBackends : public NetworkBackends {
public:
    Json connectivityKinds() override;
    void keychain(const std::string& method, const QString& service, const QString& key, const Json& args,
                  const PluginReply& reply, QObject* context) override;

    // The answer for a backend's state; without a backend the state is unknown: ["other"].
    static Json kindsFor(QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium);

    static QtNetworkBackends& instance();
};

}  // namespace plenora::plugins
