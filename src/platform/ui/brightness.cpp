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

namespace {
constexpr const char* kProperty = "plenoraBrightness";
std::optional<Brightness>& applicationValue()
{
    static std::optional<Brightness> b;
    return b;
}
}  // namespace

Brightness applicationBrightness()
{
    return applicationValue().value_or(brightnessOf(QApplication::palette()));
}

void setApplicationBrightness(Brightness b)
{
    applicationValue() = b;
}

void setBrightness(QWidget* root, std::optional<Brightness> b)
{
    if (!root) {
        return;
    }
    root->setProperty(kProperty, b ? QVariant(static_cast<int>(*b)) : QVariant());
}

Brightness brightnessOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // The setting is a dynamic property: a widget without it among its dynamic properties
        // has no setting, and is passed without looking the name up among its class's
        // properties (a walk through every property of every class it derives from).
        const QList<QByteArray> names = w->dynamicPropertyNames();
        if (std::none_of(names.cbegin(), names.cend(), [](const QByteArray& n) { return n == kProperty; })) {
            continue;
        }
        const QVariant v = w->property(kProperty);
        if (v.isValid()) {
            return static_cast<Brightness>(v.toInt());
        }
    }
    return applicationBrightness();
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
