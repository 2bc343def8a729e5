#pragma once

#include <QString>

class QWidget;

namespace plenora {

// The shipped typefaces, registered in two steps so that the first screen comes up sooner:
// before it, only the faces the first screen draws (home, or the sign-in page without a
// session: Plus Jakarta Sans, Great Vibes and DM Sans at 400 and 600); right after its first
// frame is on screen, the rest (Playfair Display, DM Sans at 500 and 700). No page other than
// the first is built before that, and a page built while the window is on screen makes sure of
// the rest first. A widget that laid out its text with a face missing at the time keeps the
// substitute, so the first screen must not use a later face anywhere, shown or not.
class AppFonts {
public:
    // Registers the first screen's faces of the folder and remembers the folder for the rest.
    static void registerFirstScreenFaces(const QString& folder);
    // Registers the rest of the remembered folder; nothing when there is none or it is done.
    static void registerRemainingFaces();
    // Registers the rest once a widget has been painted on screen (from the event loop, after
    // that paint).
    static void registerRemainingAfterFirstFrame();
    // Whether a font file of the folder holds a face the first screen draws.
    static bool isFirstScreenFace(const QString& fileName);
};

}  // namespace plenora
