#pragma once
// The native plugins the host registers with the engine, in their fixed order. Each installs
// the platform service the app module reaches through the engine's channels (plugin_channels.h).

#include "engine/lumen_embedder.h"

extern "C" {
// Links that open the app from outside (passed on the command line), handed to the app module.
void AppLinksPluginRegister(LumenPluginRegistrarRef registrar);
// Network connectivity.
void ConnectivityPluginRegister(LumenPluginRegistrarRef registrar);
// File selection.
void FileSelectorPluginRegister(LumenPluginRegistrarRef registrar);
// Secure key-value storage in the system keychain.
void SecureStoragePluginRegister(LumenPluginRegistrarRef registrar);
// Brings the SQLite library into the process, where the app module binds it by symbol name.
void SqlitePluginRegister(LumenPluginRegistrarRef registrar);
// Opens addresses in the system browser.
void UrlLauncherPluginRegister(LumenPluginRegistrarRef registrar);
}
