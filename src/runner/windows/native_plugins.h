#pragma once
// The native plugin libraries the runner registers with the engine, in the order they are
// registered. Each library exports one registration function taking its registrar; the
// libraries are bound when the program loads.

#include "engine/lumen_embedder.h"

extern "C" {
// Links that open the app from outside, handed to the app module.
__declspec(dllimport) void AppLinksPluginRegister(LumenPluginRegistrarRef registrar);
// Network connectivity.
__declspec(dllimport) void ConnectivityPluginRegister(LumenPluginRegistrarRef registrar);
// File selection.
__declspec(dllimport) void FileSelectorPluginRegister(LumenPluginRegistrarRef registrar);
// Secure key-value storage.
__declspec(dllimport) void SecureStoragePluginRegister(LumenPluginRegistrarRef registrar);
// Brings the SQLite library into the process, where the app module binds it by symbol name.
__declspec(dllimport) void SqlitePluginRegister(LumenPluginRegistrarRef registrar);
// Opens addresses in the system browser.
__declspec(dllimport) void UrlLauncherPluginRegister(LumenPluginRegistrarRef registrar);
}
