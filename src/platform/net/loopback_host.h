#pragma once

#include <QString>

namespace plenora::platform {

// Whether a URL's host names this machine: "localhost", an IPv4 address in 127.0.0.0/8, "::1",
// or an IPv4-mapped IPv6 address of 127.0.0.0/8. Hosts are taken as QUrl gives them.
bool isLoopbackHost(const QString& host);

}  // namespace plenora::platform
