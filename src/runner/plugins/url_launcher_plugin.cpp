/*
 * Answers "canLaunch" and "launch" for addresses that pass canLaunch's scheme check, opening
 * accepted ones through QDesktopServices.
 */
#include "runner/plugins/url_launcher_plugin.h"

#include "runner/plugins/native_plugins.h"
#include "runner/plugins/plugin_channels.h"

#include <QDesktopServices>

namespace plenora::plugins {

UrlLauncherPlugin::UrlLauncherPlugin(LumenMessengerRef messenger)
    : channel_(messenger, kUrlLauncherChannel,
               [](const std::string& method, const Json& args, const PluginReply& reply) {
                   // A missing or non-text "url" gives an empty address, which canLaunch refuses
                   // because it is invalid.
                   const QUrl url(QString::fromStdString(PluginChannel::text(args, "url")), QUrl::StrictMode);
                   if (method == "canLaunch") {
                       reply.result(canLaunch(url));
                   } else if (method == "launch") {
                       // The check short-circuits, so a refused address answers false without
                       // openUrl being called.
                       reply.result(canLaunch(url) && QDesktopServices::openUrl(url));
                   } else {
                       reply.error(unknownMethod(method));
                   }
               })
{
}

bool UrlLauncherPlugin::canLaunch(const QUrl& url)
{
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) {
        // A web address needs a host: "https:page" parses but is refused.
        return !url.host().isEmpty();
    }
    return scheme == QLatin1String("mailto") && !url.path().isEmpty();
}

}  // namespace plenora::plugins

extern "C" void UrlLauncherPluginRegister(LumenPluginRegistrarRef registrar)
{
    plenora::plugins::registerPlugin<plenora::plugins::UrlLauncherPlugin>(registrar);
}
