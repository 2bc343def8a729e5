/*
 * Answers the secure storage channel's "read", "write" and "delete" requests for one service name.
 * On Windows each request is served at once from the credential store and answered right away.
 * Elsewhere each request is handed, with its reply, to the program's network backends, or answered
 * with an error when there are none. The channel is the last member, so it is built after service_
 * and context_ and destroyed before them.
 */
#include "runner/plugins/secure_storage_plugin.h"

#include "runner/plugins/native_plugins.h"
#include "runner/plugins/plugin_channels.h"

#if defined(_WIN32)
#include "platform/windows/credential_store.h"
#else
#include "runner/plugins/network_backends.h"
#endif

namespace plenora::plugins {

SecureStoragePlugin::SecureStoragePlugin(LumenMessengerRef messenger, QString service)
    : service_(std::move(service)),
      channel_(messenger, kSecureStorageChannel,
               [this](const std::string& method, const Json& args, const PluginReply& reply) {
                   // Calls handle on this object, which is why channel_ is declared after the
                   // members handle reads.
                   handle(method, args, reply);
               })
{
}

void SecureStoragePlugin::handle(const std::string& method, const Json& args, const PluginReply& reply)
{
    // text gives "" both for a missing key and for one that is not text, so either case, and an
    // explicit empty key, gets the same error.
    const QString key = QString::fromStdString(PluginChannel::text(args, "key"));
    // The method is checked before the key, so an unknown method is reported even when the key is
    // missing too.
    if (method != "read" && method != "write" && method != "delete") {
        reply.error(unknownMethod(method));
        return;
    }
    if (key.isEmpty()) {
        reply.error("Falta el argumento: key");
        return;
    }
#if defined(_WIN32)
    // The credential store answers at once.
    platform::windows::CredentialResult r;
    if (method == "read") {
        r = platform::windows::readCredential(service_, key);
        // A failed read is not answered here: it falls through to the error reply after the
        // branches.
        if (r.ok) {
            // A read that succeeds with no stored value answers null.
            reply.result(r.value ? Json(r.value->toStdString()) : Json());
            return;
        }
    } else if (method == "write") {
        const auto value = args.find("value");
        // A value that is present but not text is refused like a missing one.
        if (value == args.end() || !value->is_string()) {
            reply.error("Falta el argumento: value");
            return;
        }
        r = platform::windows::writeCredential(service_, key, QString::fromStdString(value->get<std::string>()));
    } else {
        r = platform::windows::deleteCredential(service_, key);
    }
    if (r.ok) {
        reply.result(Json());
    } else {
        reply.error(r.error.toStdString());
    }
#else
    NetworkBackends* backends = networkBackends();
    if (!backends) {
        reply.error("No se pudo usar el almacén seguro: falta el módulo de red del programa.");
        return;
    }
    // Method, service, key, arguments and reply all go to the backend, which must answer through
    // reply itself.
    backends->keychain(method, service_, key, args, reply, &context_);
#endif
}

}  // namespace plenora::plugins

extern "C" void SecureStoragePluginRegister(LumenPluginRegistrarRef registrar)
{
    plenora::plugins::registerPlugin<plenora::plugins::SecureStoragePlugin>(registrar, QStringLiteral("plenora"));
}
