#pragma once

#include "core/theme/app_colors.h"
#include "platform/ui/text_style.h"

namespace plenora {

using platform::ui::TextStyle;

// The roles of the text theme the app sets.
struct TextTheme {
    TextStyle displayLarge;
    TextStyle displayMedium;
    TextStyle headlineLarge;
    TextStyle headlineMedium;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
    TextStyle labelLarge;
    TextStyle labelMedium;
    bool operator==(const TextTheme&) const = default;
};

// The text styles: a script face for display titles (Great Vibes), a serif for headlines
// (Playfair Display) and two sans faces for titles, labels and body text (DM Sans, Plus
// Jakarta Sans). Sizes in logical pixels.
class AppTypography {
public:
    static inline const QString greatVibes = QStringLiteral("Great Vibes");
    static inline const QString playfairDisplay = QStringLiteral("Playfair Display");
    static inline const QString dmSans = QStringLiteral("DM Sans");
    static inline const QString plusJakartaSans = QStringLiteral("Plus Jakarta Sans");

    static TextStyle scriptDisplay(Brightness b, double size);
    static TextStyle scriptDisplayAlt(Brightness b);
    static TextStyle headline(Brightness b);
    static TextStyle titleLarge(Brightness b);
    static TextStyle titleMedium(Brightness b);
    static TextStyle labelLarge(Brightness b);
    static TextStyle labelMedium(Brightness b);
    static TextStyle bodyLarge(Brightness b);
    static TextStyle bodyMedium(Brightness b);
    static TextStyle bodySmall(Brightness b);

    static TextTheme textTheme(Brightness b);

    // ink in the light theme, cream in the dark one; the muted text colours likewise.
    static QColor text(Brightness b);
    static QColor mutedText(Brightness b);
};

}  // namespace plenora
