#include "core/theme/themed_label.h"

#include <QEvent>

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

void ThemedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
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
