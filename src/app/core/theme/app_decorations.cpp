/*
 * Builds the app's BoxDecoration and InputDecoration values from AppColors, switching between the
 * light and dark palettes through isDark. It also wraps widgets in a backdrop blur for the glass
 * look.
 */
#include "core/theme/app_decorations.h"

#include "platform/ui/backdrop_filter.h"

namespace plenora {

using platform::ui::isDark;

BoxDecoration AppDecorations::glass(Brightness b, double borderRadius)
{
    BoxDecoration d;
    d.color = AppColors::glassOverlay(b);
    d.borderColor = AppColors::glassBorder(b);
    d.borderWidth = 1;
    d.borderRadius = borderRadius;
    return d;
}

QWidget* AppDecorations::glassFilter(QWidget* child, double borderRadius, QWidget* parent)
{
    // The blur strength always comes from glassBlurSigma; only the radius and the parent vary per
    // call.
    return new platform::ui::BackdropFilter(child, borderRadius, glassBlurSigma, parent);
}

QColor AppDecorations::blend(const QColor& c, const QColor& target, double t)
{
    return platform::ui::lerpColor(c, target, t);
}

BoxDecoration AppDecorations::marbleBackground(Brightness b)
{
    const QColor base = isDark(b) ? AppColors::nightBackground : AppColors::cream;
    platform::ui::LinearGradientSpec g;
    g.begin = QPointF(-1, -1);
    g.end = QPointF(1, 1);
    // Both ends use the base colour, so the lavender and blush tints show only in the middle of
    // the diagonal.
    g.stops = {{0.0, base},
               {0.35, blend(base, AppColors::lavender, 0.08)},
               {0.7, blend(base, AppColors::blush, 0.06)},
               {1.0, base}};
    BoxDecoration d;
    d.gradient = g;
    return d;
}

BoxDecoration AppDecorations::pastelChip(const QColor& color, bool selected)
{
    BoxDecoration d;
    // Any alpha the given colour carries is kept when the chip is selected; the unselected branch
    // sets alpha through withAlpha.
    QColor opaque = color;
    if (selected) {
        d.color = opaque;
        d.borderColor = opaque;
        d.borderWidth = 1.5;
    } else {
        // An unselected chip is tinted rather than filled, with an even fainter border.
        d.color = AppColors::withAlpha(opaque, 0.45);
        d.borderColor = AppColors::withAlpha(opaque, 0.3);
        d.borderWidth = 1.0;
    }
    d.borderRadius = chipBorderRadius;
    return d;
}

InputDecoration AppDecorations::inputDecoration(Brightness b, const QString& hint)
{
    InputDecoration d;
    d.hintText = hint;
    d.filled = true;
    d.fillColor = isDark(b) ? AppColors::nightField : AppColors::sand;
    d.contentPadding = QMarginsF(16, 16, 16, 16);
    // No colour and width 0 at rest, so only enabledBorder and focusedBorder draw an outline. All
    // three share radius 20, so the shape does not jump on focus.
    d.border = InputBorder{std::nullopt, 0, 20};
    d.enabledBorder = InputBorder{AppColors::glassBorder(b), 1, 20};
    d.focusedBorder = InputBorder{AppColors::lavender, 1.5, 20};
    return d;
}

}  // namespace plenora
