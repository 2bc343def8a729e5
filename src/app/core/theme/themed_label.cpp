/*
 * Keeps a QLabel in a brightness-dependent TextStyle and can cut its one line with an ellipsis.
 * restyle() reapplies the style's font and colour on palette, parent or style changes. When
 * eliding, paintEvent draws shownText() itself and updateTip() shows the full text as the tooltip
 * while it is cut. heightForWidth answers from a ring of four remembered widths, emptied when the
 * Measured snapshot differs or a layout-affecting event arrives.
 */
#include "core/theme/themed_label.h"

#include <QEvent>
#include <QtGui/qtguiglobal.h>
#if QT_CONFIG(movie)
#include <QMovie>
#endif
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

namespace plenora {

ThemedLabel::ThemedLabel(const QString& text, StyleOf style, QWidget* parent)
    : QLabel(parent), style_(std::move(style))
{
    // Plain text, so any markup in the text shows as written.
    setTextFormat(Qt::PlainText);
    setText(text);
    restyle();
}

void ThemedLabel::setStyle(StyleOf style)
{
    style_ = std::move(style);
    restyle();
}

TextStyle ThemedLabel::currentStyle() const
{
    // With no style function the label gets a default TextStyle.
    return style_ ? style_(platform::ui::brightnessOf(this)) : TextStyle{};
}

void ThemedLabel::setElideMode(Qt::TextElideMode mode)
{
    elide_ = mode;
    // Eliding needs a single line, and an Ignored horizontal policy lets layouts shrink the label
    // below its text's width.
    if (mode != Qt::ElideNone) {
        setWordWrap(false);
        setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    }
    updateGeometry();
    updateTip();
    update();
}

QString ThemedLabel::shownText() const
{
    if (elide_ == Qt::ElideNone) {
        return text();
    }
    // A text wider than the contents rect, such as one in 40 px, comes back cut with an ellipsis
    // at the mode's end.
    return fontMetrics().elidedText(text(), elide_, contentsRect().width());
}

QSize ThemedLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    if (elide_ == Qt::ElideNone) {
        return full;
    }
    const QMargins m = contentsMargins();
    // The narrowest the label asks for is the ellipsis's advance plus the left and right contents
    // margins; the height stays QLabel's.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(), full.height()};
}

ThemedLabel::Measured ThemedLabel::measured() const
{
    Measured m;
    m.text = text();
    m.font = font();
    m.alignment = int(alignment());
    m.wordWrap = wordWrap();
    m.margin = margin();
    m.indent = indent();
    m.contents = contentsMargins();
    m.minimum = minimumSize();
    m.maximumWidth = maximumWidth();
    m.frameWidth = frameWidth();
    m.direction = int(layoutDirection());
    m.format = int(textFormat());
    m.interaction = int(textInteractionFlags());
    // A pixmap, picture or movie changes what QLabel measures, so it is part of the snapshot.
    m.picture = !pixmap().isNull() || !picture().isNull();
#if QT_CONFIG(movie)
    m.picture = m.picture || movie() != nullptr;
#endif
    m.buddy = buddy();
    return m;
}

int ThemedLabel::heightForWidth(int width) const
{
    Measured now = measured();
    // Any difference from the last snapshot empties the remembered heights before they are
    // searched.
    if (!(now == heightsOf_)) {
        heightsOf_ = std::move(now);
        forgetHeights();
    }
    for (int i = 0; i < keptHeights_; ++i) {
        if (heights_[std::size_t(i)].first == width) {
            return heights_[std::size_t(i)].second;
        }
    }
    const int height = QLabel::heightForWidth(width);
    // The entries form a ring: after widths 100, 200, 300 and 400 fill slots 0..3, nextHeight_ is
    // back at 0, and width 500 overwrites the entry for 100.
    heights_[std::size_t(nextHeight_)] = {width, height};
    nextHeight_ = (nextHeight_ + 1) % kKeptWidths;
    keptHeights_ = std::min(keptHeights_ + 1, kKeptWidths);
    return height;
}

void ThemedLabel::forgetHeights() const
{
    // Only the counters reset; entries past keptHeights_ are never read, so they need no clearing.
    keptHeights_ = 0;
    nextHeight_ = 0;
}

bool ThemedLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::ScreenChangeInternal:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
        forgetHeights();  // the font's metrics may be others now
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void ThemedLabel::paintEvent(QPaintEvent* event)
{
    if (elide_ == Qt::ElideNone) {
        QLabel::paintEvent(event);
        return;
    }
    // Rechecked at each paint because the text can change without a resize.
    updateTip();
    QPainter p(this);
    // visualAlignment mirrors left and right alignment for a right-to-left layout.
    style()->drawItemText(&p, contentsRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

void ThemedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateTip();
}

void ThemedLabel::updateTip()
{
    if (elide_ == Qt::ElideNone) {
        return;
    }
    if (isElided()) {
        setToolTip(text());
        tipIsOurs_ = true;
    } else if (tipIsOurs_) {
        setToolTip(QString());
        tipIsOurs_ = false;
    }
}

void ThemedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateTip();
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange ||
        event->type() == QEvent::StyleChange) {
        // A theme switch arrives as a palette change; after a style change or a move to another
        // parent the brightness is read again.
        restyle();
    }
}

void ThemedLabel::restyle()
{
    // restyling_ stops re-entry, since setFont and applyTo raise change events that come back
    // here.
    if (restyling_ || !style_) {
        return;
    }
    restyling_ = true;
    const TextStyle s = currentStyle();
    // Font and colour are set only when they differ, which avoids needless change events and
    // relayouts.
    if (font() != s.font()) {
        setFont(s.font());
    }
    if (palette().color(QPalette::WindowText) != s.color) {
        s.applyTo(this);
    }
    restyling_ = false;
}

}  // namespace plenora
