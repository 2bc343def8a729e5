#pragma once

#include "platform/net/network_stack.h"

namespace plenora::platform {

// The network stack on Qt Network and QtKeychain.
class QtNetworkStack : public NetworkStack {
public:
    std::unique_ptr<HttpTransport> httpTransport() override;
    std::shared_ptr<Connectivity> systemConnectivity() override;
    std::unique_ptr<KeychainEntries> keychain(QString service) override;
    std::unique_ptr<LoopbackListener> loopbackListener() override;
    std::unique_ptr<KnockChannel> openKnockChannel(const QString& name, std::function<void()> knocked) override;
    void knock(const QString& name) override;

    // The one stack of the process.
    static QtNetworkStack& instance();
};

}  // namespace plenora::platform
