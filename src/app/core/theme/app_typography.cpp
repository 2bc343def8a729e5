/*
 * Builds each text style with one helper that fills family, size, weight, optional letter spacing
 * and line height, and a colour taken from text or mutedText for the brightness, so every style
 * follows the theme. textTheme gathers them into roles, reusing the named styles for most of them.
 */
#include "core/theme/app_typography.h"

namespace plenora {

namespace {
// An empty spacing or height stays empty in the TextStyle, so whatever reads it keeps its own
// default.
TextStyle style(const QString& family, double size, int weight, std::optional<double> spacing,
                std::optional<double> height, const QColor& colour)
{
    TextStyle s;
    s.family = family;
    s.size = size;
    s.weight = weight;
    s.letterSpacing = spacing;
    s.height = height;
    s.color = colour;
    return s;
}
}  // namespace

QColor AppTypography::text(Brightness b)
{
    return platform::ui::isDark(b) ? AppColors::cream : AppColors::ink;
}

QColor AppTypography::mutedText(Brightness b)
{
    return platform::ui::isDark(b) ? AppColors::inkMutedDark : AppColors::inkMuted;
}

TextStyle AppTypography::scriptDisplay(Brightness b, double size)
{
    // The size comes from the caller; the text theme uses 48 for display large.
    return style(greatVibes, size, 400, std::nullopt, 1.2, text(b));
}

TextStyle AppTypography::scriptDisplayAlt(Brightness b)
{
    return style(playfairDisplay, 36, 600, std::nullopt, 1.25, text(b));
}

TextStyle AppTypography::headline(Brightness b)
{
    return style(playfairDisplay, 24, 600, std::nullopt, 1.3, text(b));
}

TextStyle AppTypography::titleLarge(Brightness b)
{
    return style(dmSans, 18, 600, std::nullopt, std::nullopt, text(b));
}

TextStyle AppTypography::titleMedium(Brightness b)
{
    return style(plusJakartaSans, 16, 600, std::nullopt, std::nullopt, text(b));
}

TextStyle AppTypography::labelLarge(Brightness b)
{
    return style(dmSans, 14, 600, 0.2, std::nullopt, text(b));
}

TextStyle AppTypography::labelMedium(Brightness b)
{
    // Labels take the muted colour, unlike titles and large body text.
    return style(plusJakartaSans, 12, 600, 0.4, std::nullopt, mutedText(b));
}

TextStyle AppTypography::bodyLarge(Brightness b)
{
    return style(dmSans, 16, 400, std::nullopt, 1.5, text(b));
}

TextStyle AppTypography::bodyMedium(Brightness b)
{
    return style(plusJakartaSans, 14, 400, std::nullopt, 1.45, text(b));
}

TextStyle AppTypography::bodySmall(Brightness b)
{
    return style(plusJakartaSans, 12, 400, std::nullopt, 1.4, mutedText(b));
}

TextTheme AppTypography::textTheme(Brightness b)
{
    TextTheme t;
    t.displayLarge = scriptDisplay(b, 48);
    t.displayMedium = scriptDisplayAlt(b);
    t.headlineLarge = headline(b);
    // Headline medium has no named style of its own: Playfair Display 600 at 20 px, without the
    // line height the large headline sets.
    t.headlineMedium = style(playfairDisplay, 20, 600, std::nullopt, std::nullopt, text(b));
    t.titleLarge = style(dmSans, 18, 600, std::nullopt, std::nullopt, text(b));
    // The title medium role takes label large (DM Sans 600 at 14 px, spacing 0.2), not the
    // titleMedium style.
    t.titleMedium = labelLarge(b);
    t.bodyLarge = bodyLarge(b);
    t.bodyMedium = bodyMedium(b);
    t.bodySmall = bodySmall(b);
    t.labelLarge = labelLarge(b);
    t.labelMedium = labelMedium(b);
    return t;
}

}  // namespace plenora
