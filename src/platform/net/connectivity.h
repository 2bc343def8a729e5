#pragma once

#include <QCoroTask>
#include <QList>

namespace plenora::platform {

enum class ConnectionKind { None, Wifi, Ethernet, Mobile, Bluetooth, Other };

// Asks the machine which network connections it has.
class Connectivity {
public:
    virtual ~Connectivity() = default;

    // The kinds of connection in use; [None] when there is none.
    virtual QCoro::Task<QList<ConnectionKind>> checkConnectivity() = 0;

    // False only when the answer says None; an unknown state counts as online, so that a request
    // is tried rather than skipped.
    QCoro::Task<bool> isOnline();

    static bool isOnline(const QList<ConnectionKind>& kinds) { return !kinds.contains(ConnectionKind::None); }
};

}  // namespace plenora::platform
