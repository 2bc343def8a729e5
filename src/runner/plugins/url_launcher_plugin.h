#pragma once

#include "runner/plugins/plugin_channel.h"

#include <QUrl>

namespace plenora::plugins {

// Opens web and mail addresses in the system's applications. Other schemes (file:, custom
// handlers) are refused, so that an address from outside cannot start a local program.
class UrlLauncherPlugin {
public:
    explicit UrlLauncherPlugin(LumenMessengerRef messenger);

    static bool canLaunch(const QUrl& url);

private:
    PluginChannel channel_;
};

}  // namespace plenora::plugins
