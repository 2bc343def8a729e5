#include "platform/net/fake_connectivity.h"

namespace plenora::platform {

QCoro::Task<QList<ConnectionKind>> FakeConnectivity::checkConnectivity()
{
    ++checks_;
    // A copy: QCoro's co_return moves from a non-const lvalue, which would empty the member.
    co_return QList<ConnectionKind>(kinds_);
}

}  // namespace plenora::platform
