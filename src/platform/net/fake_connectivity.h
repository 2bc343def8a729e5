#pragma once

#include "platform/net/connectivity.h"

namespace plenora::platform {

// A connectivity check that answers what it is told; for tests. Online ([Wifi]) until told
// otherwise.
class FakeConnectivity : public Connectivity {
public:
    QCoro::Task<QList<ConnectionKind>> checkConnectivity() override;

    void setKinds(QList<ConnectionKind> kinds) { kinds_ = std::move(kinds); }
    void setOnline(bool online) { kinds_ = {online ? ConnectionKind::Wifi : ConnectionKind::None}; }
    // How many times the check was asked.
    int checks() const { return checks_; }

private:
    QList<ConnectionKind> kinds_{ConnectionKind::Wifi};
    int checks_ = 0;
};

}  // namespace plenora::platform
