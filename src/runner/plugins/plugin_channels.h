#pragma once
// The channels of the native plugins and what travels on them, for the app module's platform
// services and for the plugins themselves.
//
// A request is a UTF-8 JSON object {"method": <text>, "args": <object, optional>}. The answer is
// {"result": <value>} or {"error": <text in Spanish>}. An empty answer (no bytes) means that no
// plugin listens on the channel.

namespace plenora::plugins {

// "getInitialLink" -> the first link among the program's arguments, or null;
// "getLinks" -> every link among them, in order. A link is an absolute address with a scheme
// ("plenora://...", "https://...").
inline constexpr const char* kAppLinksChannel = "plenora/app_links";

// "check" -> the kinds of connection in use: an array of "none", "wifi", "ethernet", "mobile",
// "bluetooth", "other" ("other" too when the machine cannot tell).
inline constexpr const char* kConnectivityChannel = "plenora/connectivity";

// "openFile" {"title"?, "initialDirectory"?, "filters"? [name filter, e.g. "Imágenes (*.png *.jpg)"]}
// -> the chosen file's path, or null when cancelled.
inline constexpr const char* kFileSelectorChannel = "plenora/file_selector";

// "read" {"key"} -> the text or null; "write" {"key", "value"} -> null; "delete" {"key"} -> null.
// Values live in the system keychain under the service "plenora" and are never logged.
inline constexpr const char* kSecureStorageChannel = "plenora/secure_storage";

// "version" -> the SQLite library's version text (the library itself is bound by symbol name).
inline constexpr const char* kSqliteChannel = "plenora/sqlite";

// "canLaunch" {"url"} -> whether the address can be opened: http, https and mailto only;
// "launch" {"url"} -> true when the system browser took it.
inline constexpr const char* kUrlLauncherChannel = "plenora/url_launcher";

}  // namespace plenora::plugins
