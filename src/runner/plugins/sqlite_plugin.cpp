/*
 * Answers "version" with the linked SQLite library's version text and every other method with an
 * unknown-method error, ignoring the arguments.
 */
#include "runner/plugins/sqlite_plugin.h"

#include "runner/plugins/native_plugins.h"
#include "runner/plugins/plugin_channels.h"

#include <sqlite3.h>

namespace plenora::plugins {

SqlitePlugin::SqlitePlugin(LumenMessengerRef messenger)
    : channel_(messenger, kSqliteChannel, [](const std::string& method, const Json&, const PluginReply& reply) {
          if (method == "version") {
              // sqlite3_libversion returns the library's static version string.
              reply.result(sqlite3_libversion());
          } else {
              reply.error(unknownMethod(method));
          }
      })
{
    // Initialises the SQLite library once the channel exists.
    sqlite3_initialize();
}

}  // namespace plenora::plugins

extern "C" void SqlitePluginRegister(LumenPluginRegistrarRef registrar)
{
    plenora::plugins::registerPlugin<plenora::plugins::SqlitePlugin>(registrar);
}
