#pragma once
// What two plugins need of the network libraries: the connectivity plugin Qt Network's view of
// the machine's connections, the secure storage plugin the keychain (QtKeychain). On Linux the
// program has them in a module of their own (libplenora_native_plugins_network.so), loaded at
// the first call that needs them or, ahead of that, on a thread once the window is on screen: a
// program start does not load them. Programs that link them in (tests, the Windows plugins)
// have them at once.
#include "platform/system/loaded_once.h"
#include "runner/plugins/plugin_channel.h"

#include <QString>

class QObject;

namespace plenora::plugins {

class NetworkBackends {
public:
    virtual ~NetworkBackends() = default;

    // The connectivity channel's answer to "check" (plugin_channels.h).
    virtual Json connectivityKinds() = 0;
    // Carries out "read", "write" or "delete" of `key` under `service` in the keychain and
    // answers `reply` when the keychain has; nothing is answered once `context` is gone.
    virtual void keychain(const std::string& method, const QString& service, const QString& key,
                          const Json& args, const PluginReply& reply, QObject* context) = 0;
};

// The backends, on the UI thread: loaded first when they are not there yet (waiting for a load
// begun on a thread). Null when the module cannot be loaded (the reason is on stderr).
NetworkBackends* networkBackends();
// Starts loading them on a thread of its own, unless they are there, linked in or being loaded.
void loadNetworkBackendsInBackground();
// Starts that load once a window of the program has been on screen for the first time.
void loadNetworkBackendsOnceShown();

// Where they come from: one of two definitions is linked into each program (the backends linked
// in, or the loader of the module). `open` may run on any thread, once.
using NetworkBackendsSource = platform::LoadSource<NetworkBackends>;
NetworkBackendsSource networkBackendsSource();

}  // namespace plenora::plugins
