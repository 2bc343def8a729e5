#pragma once
// The native plugins the host registers with the engine, in their fixed order. Each installs
// the platform service the app module reaches through the engine's channels (plugin_channels.h).

#include "engine/lumen_embedder.h"

// On Windows each plugin is a DLL of its own (built with PLENORA_PLUGIN_LIBRARY) that exports its
// registration function, and the host imports it.
#if defined(_WIN32) && defined(PLENORA_PLUGIN_LIBRARY)
#define PLENORA_PLUGIN_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
#define PLENORA_PLUGIN_EXPORT __declspec(dllimport)
#else
#define PLENORA_PLUGIN_EXPORT
#endif

extern "C" {
// Links that open the app from outside (passed on the command line), handed to the app module.
PLENORA_PLUGIN_EXPORT void AppLinksPluginRegister(LumenPluginRegistrarRef registrar);
// Network connectivity.
PLENORA_PLUGIN_EXPORT void ConnectivityPluginRegister(LumenPluginRegistrarRef registrar);
// File selection.
PLENORA_PLUGIN_EXPORT void FileSelectorPluginRegister(LumenPluginRegistrarRef registrar);
// Secure key-value storage in the system keychain.
PLENORA_PLUGIN_EXPORT void SecureStoragePluginRegister(LumenPluginRegistrarRef registrar);
// Brings the SQLite library into the process, where the app module binds it by symbol name.
PLENORA_PLUGIN_EXPORT void SqlitePluginRegister(LumenPluginRegistrarRef registrar);
// Opens addresses in the system browser.
PLENORA_PLUGIN_EXPORT void UrlLauncherPluginRegister(LumenPluginRegistrarRef registrar);
}
