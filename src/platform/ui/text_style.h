#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace plenora::platform::ui {

// A text style: typeface family, size in logical pixels, weight (100..900), optional letter
// spacing in logical pixels, optional line height as a multiple of the size, and a colour.
struct TextStyle {
    QString family;
    double size = 14;
    int weight = 400;
    std::optional<double> letterSpacing;
    std::optional<double> height;
    QColor color;

    TextStyle withSize(double s) const;
    TextStyle withWeight(int w) const;
    TextStyle withColor(const QColor& c) const;

    // The font of this style. Whole sizes become pixel sizes; fractional ones the equivalent
    // point size at 96 logical dots per inch (Qt's logical resolution on every desktop).
    QFont font() const;
    // The height of one line: size × height when a line height is set, else the font's own.
    double lineHeight() const;

    // Gives the widget this style's font and text colour (window text and text roles).
    void applyTo(QWidget* widget) const;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace plenora::platform::ui
