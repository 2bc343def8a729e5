// The network backends of a program that links them in: there at once.
#include "runner/plugins/network/qt_network_backends.h"

namespace plenora::plugins {

namespace {
NetworkBackends* openLinked()
{
    return &QtNetworkBackends::instance();
}
}  // namespace

NetworkBackendsSource networkBackendsSource()
{
    return {&openLinked, true};
}

}  // namespace plenora::plugins
