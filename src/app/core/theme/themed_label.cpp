#include "core/theme/themed_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace plenora {

ThemedLabel::ThemedLabel(const QString& text, StyleOf style, QWidget* parent)
    : QLabel(parent), style_(std::move(style))
{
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
    return style_ ? style_(platform::ui::brightnessOf(this)) : TextStyle{};
}

void ThemedLabel::setElideMode(Qt::TextElideMode mode)
{
    elide_ = mode;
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
    return fontMetrics().elidedText(text(), elide_, contentsRect().width());
}

QSize ThemedLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    if (elide_ == Qt::ElideNone) {
        return full;
    }
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(), full.height()};
}

void ThemedLabel::paintEvent(QPaintEvent* event)
{
    if (elide_ == Qt::ElideNone) {
        QLabel::paintEvent(event);
        return;
    }
    updateTip();
    QPainter p(this);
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
        restyle();
    }
}

void ThemedLabel::restyle()
{
    if (restyling_ || !style_) {
        return;
    }
    restyling_ = true;
    const TextStyle s = currentStyle();
    if (font() != s.font()) {
        setFont(s.font());
    }
    if (palette().color(QPalette::WindowText) != s.color) {
        s.applyTo(this);
    }
    restyling_ = false;
}

}  // namespace plenora
