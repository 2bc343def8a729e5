/*
 * Answers connectivity checks from Qt's network information backend, loading that backend once and
 * mapping its reachability and transport medium onto connection kinds.
 */
#include "platform/net_stack/system_connectivity.h"

namespace plenora::platform {

namespace {
// Loaded once per process, on first use (on the UI thread).
QNetworkInformation* backend()
{
    static QNetworkInformation* info = [] {
        // An instance already loaded elsewhere in the process is reused instead of loading
        // another.
        if (!QNetworkInformation::instance()) {
            QNetworkInformation::loadDefaultBackend();
        }
        // Null when no backend could be loaded, and the lambda runs only once, so later calls
        // never retry.
        return QNetworkInformation::instance();
    }();
    return info;
}
}  // namespace

QList<ConnectionKind> SystemConnectivity::kindsFor(QNetworkInformation::Reachability reachability,
                                                   QNetworkInformation::TransportMedium medium)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    // Disconnected wins over any medium, so a known medium still gives [None].
    if (reachability == R::Disconnected) {
        return {ConnectionKind::None};
    }
    switch (medium) {
    case M::Ethernet:
        return {ConnectionKind::Ethernet};
    case M::WiFi:
        return {ConnectionKind::Wifi};
    case M::Cellular:
        return {ConnectionKind::Mobile};
    case M::Bluetooth:
        return {ConnectionKind::Bluetooth};
    // Unknown, and any medium not listed, falls through to [Other].
    case M::Unknown:
        break;
    }
    return {ConnectionKind::Other};
}

QCoro::Task<QList<ConnectionKind>> SystemConnectivity::checkConnectivity()
{
    QNetworkInformation* info = backend();
    // Without a backend the state is unknown and is reported as [Other], which counts as online.
    if (!info) {
        co_return QList<ConnectionKind>{ConnectionKind::Other};
    }
    co_return kindsFor(info->reachability(), info->transportMedium());
}

}  // namespace plenora::platform
