/*
 * Measures and paints a single line of text in a TextStyle. paintTextLine elides first and then
 * measures what is shown, so alignment and vertical centring use the width and line box of the
 * drawn text.
 */
#include "platform/ui/text_line.h"

#include <QFontMetricsF>
#include <QPainter>

namespace plenora::platform::ui {

TextLineBox measureTextLine(const QString& text, const TextStyle& style)
{
    const QFont f = style.font();
    const QFontMetricsF fm(f);
    const double natural = fm.ascent() + fm.descent();
    TextLineBox box;
    box.width = fm.horizontalAdvance(text);
    // A set line height scales the box, and the baseline keeps the ascent's share of it. For
    // example, size 16 with height 1.5 gives 24; with ascent 12 and descent 4 the baseline is 12 ×
    // 24 / 16 = 18. The natural > 0 check keeps the division defined.
    if (style.height && natural > 0) {
        box.height = style.size * *style.height;
        box.baseline = fm.ascent() * box.height / natural;
    } else {
        box.height = natural;
        box.baseline = fm.ascent();
    }
    return box;
}

void paintTextLine(QPainter& painter, const QRectF& box, const QString& text, const TextStyle& style,
                   Qt::Alignment align, bool elide)
{
    const QFont f = style.font();
    const QFontMetricsF fm(f);
    QString shown = text;
    if (elide && fm.horizontalAdvance(text) > box.width()) {
        shown = fm.elidedText(text, Qt::ElideRight, box.width());
    }
    const TextLineBox line = measureTextLine(shown, style);
    double x = box.left();
    if (align & Qt::AlignHCenter) {
        x = box.left() + (box.width() - line.width) / 2;
    } else if (align & Qt::AlignRight) {
        x = box.right() - line.width;
    }
    // drawText at a point puts the text on its baseline, so y is the centred line box's top plus
    // the baseline offset.
    const double y = box.top() + (box.height() - line.height) / 2 + line.baseline;
    painter.save();
    painter.setFont(f);
    painter.setPen(style.color);
    painter.drawText(QPointF(x, y), shown);
    painter.restore();
}

}  // namespace plenora::platform::ui
