#include "platform/ui/brightness.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plenora::platform::ui {

Brightness brightnessOf(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128 ? Brightness::dark : Brightness::light;
}

Brightness brightnessOf(const QWidget* widget)
{
    return brightnessOf(widget ? widget->palette() : QApplication::palette());
}

int alpha8(double a)
{
    return static_cast<int>(std::floor(std::clamp(a, 0.0, 1.0) * 255.0 + 0.5));
}

QColor withAlpha(const QColor& color, double a)
{
    QColor c = color;
    c.setAlpha(alpha8(a));
    return c;
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    auto ch = [t](int x, int y) {
        return std::clamp(static_cast<int>(std::lround(x + (y - x) * t)), 0, 255);
    };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                  ch(a.alpha(), b.alpha()));
}

}  // namespace plenora::platform::ui
