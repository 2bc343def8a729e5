#pragma once

#include <QString>

namespace plenora::test {

inline constexpr const char* kTimeZone = "Europe/Madrid";

// The built data/ folder (beside the program), or empty when unknown.
QString dataDir();
// Registers the app's typefaces from data/lumen_assets/fonts, when they were built.
void loadAppFonts();

}  // namespace plenora::test
