/*
 * Computes relative luminance with the sRGB transfer curve and uses it for contrast ratios, from
 * which readableOn and backdropFor pick colours. composed and readableOn mix the channels
 * linearly, with rounding.
 */
#include "core/theme/app_colors.h"

#include <algorithm>
#include <cmath>

namespace plenora {

namespace {

double linear(int channel)
{
    const double v = channel / 255.0;
    // Undoes the sRGB gamma: 0 maps to 0 and 255 to 1.0, and small values take the linear segment.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

QColor mixed(const QColor& from, const QColor& to, double t)
{
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

}  // namespace

QColor AppColors::glassBorder(Brightness b)
{
    return withAlpha(white, platform::ui::isDark(b) ? 0.12 : 0.7);
}

QColor AppColors::glassOverlay(Brightness b)
{
    return withAlpha(white, platform::ui::isDark(b) ? 0.08 : 0.55);
}

QColor AppColors::composed(const QColor& over, const QColor& under)
{
    // Alpha 0 gives under unchanged; alpha 1 gives over's own RGB.
    return mixed(under, QColor(over.red(), over.green(), over.blue()), over.alphaF());
}

double AppColors::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    // Dividing the larger by the smaller keeps the ratio at least 1, so argument order does not
    // matter. White on black gives 1.05 / 0.05 = 21.
    return std::max(la, lb) / std::min(la, lb);
}

QColor AppColors::readableOn(const QColor& c, const QColor& ground, double ratio)
{
    const QColor opaque(c.red(), c.green(), c.blue());
    if (contrast(opaque, ground) >= ratio) {
        return opaque;
    }
    // A ground above luminance 0.18 counts as light, so the colour is pushed toward black.
    const QColor target = luminance(ground) > 0.18 ? black : white;
    // Up to 20 steps of 5 %; if no step reaches the ratio, the pure target is returned.
    for (int step = 1; step <= 20; ++step) {
        const QColor next = mixed(opaque, target, step / 20.0);
        if (contrast(next, ground) >= ratio) {
            return next;
        }
    }
    return target;
}

QColor AppColors::backdropFor(const QColor& c)
{
    return contrast(c, ink) >= contrast(c, cream) ? ink : cream;
}

}  // namespace plenora
