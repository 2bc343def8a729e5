#pragma once

#include "platform/ui/brightness.h"

#include <QColor>

namespace plenora {

using platform::ui::Brightness;

// The palette of the app and the glass colours derived from it.
class AppColors {
public:
    static inline const QColor lavender = QColor::fromRgba(0xFFC9B8E8);
    static inline const QColor blush = QColor::fromRgba(0xFFF4C2C2);
    static inline const QColor mint = QColor::fromRgba(0xFFB8E0D2);
    static inline const QColor peach = QColor::fromRgba(0xFFFFDAB9);
    static inline const QColor butter = QColor::fromRgba(0xFFFFF3CD);
    static inline const QColor ink = QColor::fromRgba(0xFF2D2A32);
    static inline const QColor inkMuted = QColor::fromRgba(0xFF8A8494);
    static inline const QColor inkMutedDark = QColor::fromRgba(0xFFB8B0C4);
    static inline const QColor cream = QColor::fromRgba(0xFFFAF7F2);
    static inline const QColor nightBackground = QColor::fromRgba(0xFF1E1B24);
    static inline const QColor nightSurface = QColor::fromRgba(0xFF2A2633);
    static inline const QColor sand = QColor::fromRgba(0xFFF5F0EA);
    static inline const QColor nightField = QColor::fromRgba(0xFF352F40);
    static inline const QColor error = QColor::fromRgba(0xFFE57373);
    static inline const QColor white = QColor::fromRgba(0xFFFFFFFF);
    static inline const QColor black = QColor::fromRgba(0xFF000000);
    static inline const QColor transparent = QColor::fromRgba(0x00000000);

    // White at 0.7 (179) in the light theme, at 0.12 (31) in the dark one.
    static QColor glassBorder(Brightness b);
    // White at 0.55 (140) in the light theme, at 0.08 (20) in the dark one.
    static QColor glassOverlay(Brightness b);

    // The colour at alpha a (0 to 1), 8-bit alpha rounded halves up.
    static QColor withAlpha(const QColor& c, double a) { return platform::ui::withAlpha(c, a); }

    // `over` laid on an opaque `under`: the opaque colour the eye sees.
    static QColor composed(const QColor& over, const QColor& under);
    // The contrast ratio of two opaque colours (1 to 21), from their relative luminance.
    static double contrast(const QColor& a, const QColor& b);
    // `c` itself when it stands out from `ground` by `ratio`; otherwise `c` taken step by step
    // toward black (on a light ground) or white (on a dark one) until it does, keeping its hue.
    static QColor readableOn(const QColor& c, const QColor& ground, double ratio);
    // Whichever of ink and cream stands out more from `c`: a backdrop for a colour that would
    // vanish on its ground.
    static QColor backdropFor(const QColor& c);
};

}  // namespace plenora
