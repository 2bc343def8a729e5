#pragma once

#include "runner/plugins/plugin_channel.h"

#include <QObject>
#include <QString>

namespace plenora::plugins {

// Keeps secrets in the system keychain (QtKeychain: libsecret or KWallet) under one service
// name. Values never reach a log line; errors say only what failed.
class SecureStoragePlugin {
public:
    SecureStoragePlugin(LumenMessengerRef messenger, QString service);

private:
    void handle(const std::string& method, const Json& args, const PluginReply& reply);

    QString service_;
    QObject context_;
    PluginChannel channel_;
};

}  // namespace plenora::plugins
