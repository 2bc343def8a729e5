#pragma once

#include "runner/plugins/plugin_channel.h"

#include <QStringList>

namespace plenora::plugins {

// Hands the links the program was started with to the app module.
class AppLinksPlugin {
public:
    AppLinksPlugin(LumenMessengerRef messenger, const QStringList& arguments);

    // The arguments that are links: a scheme of two or more letters, a colon and more (so that
    // neither options nor file paths, Windows ones included, count).
    static QStringList linksIn(const QStringList& arguments);

private:
    void handle(const std::string& method, const Json& args, const PluginReply& reply);

    QStringList links_;
    PluginChannel channel_;
};

}  // namespace plenora::plugins
