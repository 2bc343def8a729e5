#pragma once

#include "engine/lumen_app.h"
#include "platform/net/connectivity.h"
#include "platform/system/url_launcher.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace plenora {

// The engine's byte-message channels, through which the app reaches the native plugins.
class EngineChannels {
public:
    // Called once by the module entry; without it every call answers "nobody listens".
    static void install(const LumenAppArgs& args);
    static bool installed();
    // Sends {"method", "args"} on a channel; gives the "result" value, or none when no plugin
    // listens. An "error" answer raises plenora::Failure with its text.
    static QCoro::Task<std::optional<nlohmann::json>> call(QString channel, QString method,
                                                           nlohmann::json args = nlohmann::json::object());
    // Raw: the answer's bytes (empty when nobody listens).
    static QCoro::Task<QByteArray> send(QString channel, QByteArray message);
};

// Opens addresses through the URL-launching plugin.
class ChannelUrlLauncher : public platform::UrlLauncher {
public:
    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url) override;
};

// Asks the connectivity plugin which connections the machine has.
class ChannelConnectivity : public platform::Connectivity {
public:
    QCoro::Task<QList<platform::ConnectionKind>> checkConnectivity() override;
};

}  // namespace plenora
