/*
 * Finds the links among the startup arguments once, at construction, and serves them over the app
 * links channel: "getInitialLink" answers the first link or null, "getLinks" all of them in
 * argument order, and any other method an error.
 */
#include "runner/plugins/app_links_plugin.h"

#include "runner/plugins/native_plugins.h"
#include "runner/plugins/plugin_channels.h"

#include <QCoreApplication>
#include <QUrl>

namespace plenora::plugins {

// links_ is declared before channel_, so the list is filled before the channel can deliver a
// request.
AppLinksPlugin::AppLinksPlugin(LumenMessengerRef messenger, const QStringList& arguments)
    : links_(linksIn(arguments)),
      channel_(messenger, kAppLinksChannel,
               [this](const std::string& method, const Json& args, const PluginReply& reply) {
                   handle(method, args, reply);
               })
{
}

QStringList AppLinksPlugin::linksIn(const QStringList& arguments)
{
    QStringList links;
    for (const QString& argument : arguments) {
        const QUrl url(argument, QUrl::StrictMode);
        const QString scheme = url.scheme();
        // Examples: "myapp:open" passes; "C:\file" has a one-letter scheme; "--flag" has no
        // scheme; "myapp:" has nothing after the colon. The prefix test, without regard to case,
        // keeps the scheme where it stands in the argument as typed.
        if (url.isValid() && scheme.size() >= 2 && argument.size() > scheme.size() + 1 &&
            argument.startsWith(scheme + QLatin1Char(':'), Qt::CaseInsensitive)) {
            links << argument;
        }
    }
    return links;
}

void AppLinksPlugin::handle(const std::string& method, const Json&, const PluginReply& reply)
{
    if (method == "getInitialLink") {
        reply.result(links_.isEmpty() ? Json() : Json(links_.first().toStdString()));
    } else if (method == "getLinks") {
        Json all = Json::array();
        for (const QString& link : links_) {
            all.push_back(link.toStdString());
        }
        reply.result(all);
    } else {
        reply.error(unknownMethod(method));
    }
}

}  // namespace plenora::plugins

extern "C" void AppLinksPluginRegister(LumenPluginRegistrarRef registrar)
{
    // The toolkit has taken its own options out of these already.
    plenora::plugins::registerPlugin<plenora::plugins::AppLinksPlugin>(registrar,
                                                                        QCoreApplication::arguments().mid(1));
}
