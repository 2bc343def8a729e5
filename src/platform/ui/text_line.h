#pragma once

#include "platform/ui/text_style.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace plenora::platform::ui {

// One line of text laid out in a style: the height of its line box (size × line height when
// the style sets one, else the font's ascent plus descent) and the baseline within it (the
// font's ascent, scaled with the box).
struct TextLineBox {
    double height = 0;
    double baseline = 0;
    double width = 0;  // advance of the text
};

TextLineBox measureTextLine(const QString& text, const TextStyle& style);

// Paints one line of text in a style into a box: horizontally as `align` says (left, centre or
// right), vertically centred; when `elide` is on, text wider than the box ends in an ellipsis.
void paintTextLine(QPainter& painter, const QRectF& box, const QString& text, const TextStyle& style,
                   Qt::Alignment align = Qt::AlignLeft, bool elide = false);

}  // namespace plenora::platform::ui
