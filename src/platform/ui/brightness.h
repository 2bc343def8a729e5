#pragma once

#include <QColor>
#include <QPalette>

#include <optional>

class QWidget;

namespace plenora::platform::ui {

enum class Brightness { light, dark };

// The brightness of the theme in force for a widget: that of the nearest ancestor (itself
// included) given one with setBrightness (a preview, a test), else the application's. Putting a
// theme in force also sets the palette, so every widget learns of a change through its
// palette-change event and reads the new brightness here. (The palette itself is no reliable
// witness: a widget styled by a style sheet keeps a copy of the palette it was first styled
// with.)
Brightness brightnessOf(const QWidget* widget);
// The brightness a palette stands for: dark when its window colour is dark.
Brightness brightnessOf(const QPalette& palette);

// The application's brightness; until set, that of the application palette.
Brightness applicationBrightness();
void setApplicationBrightness(Brightness b);
// Gives a part of a window its own brightness (none: follow the application again).
void setBrightness(QWidget* root, std::optional<Brightness> b);

inline bool isDark(Brightness b) { return b == Brightness::dark; }

// The colour with its alpha replaced by a (0 to 1): 8-bit alpha = a × 255 rounded to the nearest
// whole number, halves up.
QColor withAlpha(const QColor& color, double a);
int alpha8(double a);

// Per-channel linear blend from a toward b by t (alpha included).
QColor lerpColor(const QColor& a, const QColor& b, double t);

}  // namespace plenora::platform::ui
