#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace plenora::platform::ui {

enum class Brightness { light, dark };

// The brightness of the theme in force for a widget. The theme travels in the palette: the
// window colour of a dark theme is dark, of a light theme light. A palette set on part of the
// window (a preview, a test) therefore themes that part alone, and every widget learns of a
// change through its palette-change event.
Brightness brightnessOf(const QWidget* widget);
Brightness brightnessOf(const QPalette& palette);

inline bool isDark(Brightness b) { return b == Brightness::dark; }

// The colour with its alpha replaced by a (0 to 1): 8-bit alpha = a × 255 rounded to the nearest
// whole number, halves up.
QColor withAlpha(const QColor& color, double a);
int alpha8(double a);

// Per-channel linear blend from a toward b by t (alpha included).
QColor lerpColor(const QColor& a, const QColor& b, double t);

}  // namespace plenora::platform::ui
