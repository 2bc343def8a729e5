#pragma once

#include "runner/plugins/plugin_channel.h"

namespace plenora::plugins {

// Brings the SQLite library into the process (the app module binds it by symbol name) and
// tells its version.
class SqlitePlugin {
public:
    explicit SqlitePlugin(LumenMessengerRef messenger);

private:
    PluginChannel channel_;
};

}  // namespace plenora::plugins
