/*
 * Implements the network backends on Qt's network information and, outside Windows, QtKeychain.
 * The network information backend is loaded once on first call; connectivityKinds maps its
 * reachability and transport medium to one kind through kindsFor. keychain starts one asynchronous
 * job per call and answers from the job's finished signal, connected through the caller's context,
 * so nothing answers once that is gone. On Windows keychain answers an error for every call.
 */
#include "runner/plugins/network/qt_network_backends.h"

#if !defined(_WIN32)
#include <qt6keychain/keychain.h>
#endif

namespace plenora::plugins {

namespace {

// Loaded on first use, not at start-up: the backend talks to the system's network service.
QNetworkInformation* backend()
{
    // A static local: the load is tried once, and a failed load is not retried.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    return loaded ? QNetworkInformation::instance() : nullptr;
}

}  // namespace

QtNetworkBackends& QtNetworkBackends::instance()
{
    // One instance for the process, built on the first call.
    static QtNetworkBackends backends;
    return backends;
}

Json QtNetworkBackends::kindsFor(QNetworkInformation::Reachability reachability,
                                 QNetworkInformation::TransportMedium medium)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    // Reachability wins over the medium: Disconnected over WiFi gives ["none"].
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
    // Unknown joins the fallback; every answer is a one-element array.
    case M::Unknown:
        break;
    }
    return Json::array({"other"});
}

Json QtNetworkBackends::connectivityKinds()
{
    QNetworkInformation* info = backend();
    return info ? kindsFor(info->reachability(), info->transportMedium()) : Json::array({"other"});
}

#if !defined(_WIN32)

void QtNetworkBackends::keychain(const std::string& method, const QString& service, const QString& key,
                                 const Json& args, const PluginReply& reply, QObject* context)
{
    if (method == "read") {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        QObject::connect(job, &QKeychain::Job::finished, context, [reply](QKeychain::Job* done) {
            // A missing entry answers null rather than an error, so the caller can tell absence
            // from failure.
            if (done->error() == QKeychain::EntryNotFound) {
                reply.result(Json());
            } else if (done->error() != QKeychain::NoError) {
                reply.error("No se pudo leer el almacén seguro: " + done->errorString().toStdString());
            } else {
                reply.result(static_cast<QKeychain::ReadPasswordJob*>(done)->textData().toStdString());
            }
        });
        job->start();
    } else if (method == "write") {
        const auto value = args.find("value");
        // A write needs a string value; it is refused before any job starts.
        if (value == args.end() || !value->is_string()) {
            reply.error("Falta el argumento: value");
            return;
        }
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(QString::fromStdString(value->get<std::string>()));
        QObject::connect(job, &QKeychain::Job::finished, context, [reply](QKeychain::Job* done) {
            if (done->error() != QKeychain::NoError) {
                reply.error("No se pudo guardar en el almacén seguro: " + done->errorString().toStdString());
            } else {
                reply.result(Json());
            }
        });
        job->start();
    } else {
        // Any method other than "read" and "write" removes the entry, and a missing entry counts
        // as removed.
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        QObject::connect(job, &QKeychain::Job::finished, context, [reply](QKeychain::Job* done) {
            if (done->error() != QKeychain::NoError && done->error() != QKeychain::EntryNotFound) {
                reply.error("No se pudo borrar del almacén seguro: " + done->errorString().toStdString());
            } else {
                reply.result(Json());
            }
        });
        job->start();
    }
}

#else

// The Windows plugin keeps secrets in the credential store itself (secure_storage_plugin.cpp).
void QtNetworkBackends::keychain(const std::string&, const QString&, const QString&, const Json&,
                                 const PluginReply& reply, QObject*)
{
    // Every call here answers an error.
    reply.error("No se pudo usar el almacén seguro.");
}

#endif

}  // namespace plenora::plugins
