/*
 * Reduces the machine's list of connection kinds to one online flag.
 */
#include "platform/net/connectivity.h"

namespace plenora::platform {

QCoro::Task<bool> Connectivity::isOnline()
{
    const QList<ConnectionKind> kinds = co_await checkConnectivity();
    co_return isOnline(kinds);
}

}  // namespace plenora::platform
