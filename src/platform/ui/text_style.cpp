/*
 * The with-helpers copy a style with one field changed, and font() turns a style into the QFont
 * that lineHeight and applyTo use.
 */
#include "platform/ui/text_style.h"

#include <QFontMetricsF>
#include <QWidget>

#include <cmath>

namespace plenora::platform::ui {

TextStyle TextStyle::withSize(double s) const
{
    TextStyle t = *this;
    t.size = s;
    return t;
}

TextStyle TextStyle::withWeight(int w) const
{
    TextStyle t = *this;
    t.weight = w;
    return t;
}

TextStyle TextStyle::withColor(const QColor& c) const
{
    TextStyle t = *this;
    t.color = c;
    return t;
}

QFont TextStyle::font() const
{
    QFont f(family);
    // A size of 14 becomes pixel size 14. A size of 13.5 becomes 13.5 × 72 / 96 = 10.125 points.
    // Sizes below 1 also take the point route, floored at 0.5 points.
    if (std::abs(size - std::round(size)) < 1e-9 && size >= 1) {
        f.setPixelSize(static_cast<int>(std::round(size)));
    } else {
        f.setPointSizeF(std::max(0.5, size * 72.0 / 96.0));
    }
    // Qt's QFont::Weight values use the same 100..900 scale, so the weight is passed straight
    // through.
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (letterSpacing) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    }
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

double TextStyle::lineHeight() const
{
    if (height) {
        return size * *height;
    }
    // With no line height set, this is the font's own height, ascent plus descent.
    return QFontMetricsF(font()).height();
}

void TextStyle::applyTo(QWidget* widget) const
{
    if (!widget) {
        return;
    }
    widget->setFont(font());
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    widget->setPalette(p);
}

}  // namespace plenora::platform::ui
