#pragma once

#include "platform/net/connectivity.h"

#include <QNetworkInformation>

namespace plenora::platform {

// The machine's own view, from Qt's network information backend. Without a backend (none loads,
// as on a machine without NetworkManager) the state is unknown and counts as online ([Other]).
class SystemConnectivity : public Connectivity {
public:
    QCoro::Task<QList<ConnectionKind>> checkConnectivity() override;

    // The answer for a backend's reachability and transport medium.
    static QList<ConnectionKind> kindsFor(QNetworkInformation::Reachability reachability,
                                          QNetworkInformation::TransportMedium medium);
};

}  // namespace plenora::platform
