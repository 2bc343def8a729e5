/*
 * A tappable chip with a label on a pastel fill. Its fill colour, border colour and border width
 * are three transitions that repaint on each step. retarget sets them from
 * AppDecorations::pastelChip for the current colour and selection: at once in the constructor,
 * animated afterwards. The label is drawn elided when the chip is narrower than its size hint, and
 * then the full label becomes the tooltip. A left press starts the ripple, and a release inside
 * the chip runs onTap_.
 */
#include "shared/widgets/pastel_chip.h"

#include "core/theme/app_decorations.h"
#include "core/theme/app_typography.h"
#include "platform/ui/press_ripple.h"
#include "platform/ui/text_line.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace plenora {

TextStyle PastelChip::labelStyle(Brightness b, bool selected)
{
    // Selection changes only the weight, 700 against 600; the colour is ink either way.
    return AppTypography::labelMedium(b).withColor(AppColors::ink).withWeight(selected ? 700 : 600);
}

PastelChip::PastelChip(const QString& label, std::optional<QColor> color, bool selected, std::function<void()> onTap,
                       QWidget* parent)
    : QWidget(parent), label_(label), color_(color.value_or(AppColors::lavender)), selected_(selected),
      onTap_(std::move(onTap)), fill_(Qt::transparent, this), border_(Qt::transparent, this), borderWidth_(1, this),
      ripple_(new platform::ui::PressRipple(this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);  // narrows, with its label cut, where room is short
    setAccessibleName(label);
    for (auto* t : {&fill_, &border_}) {
        connect(t, &platform::ui::ColorTransition::valueChanged, this, [this] { update(); });
    }
    connect(&borderWidth_, &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
    // Set without animation so the chip appears in its final look rather than fading in from
    // transparent.
    retarget(false);
}

void PastelChip::setSelected(bool selected)
{
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    retarget(true);
    // The bolder selected label can change the chip's width, so the layout is asked for a new size
    // and the tooltip is checked again.
    updateGeometry();
    updateTip();
}

void PastelChip::setColor(std::optional<QColor> color)
{
    const QColor c = color.value_or(AppColors::lavender);
    // No colour means lavender, so switching between no colour and lavender changes nothing.
    if (c == color_) {
        return;
    }
    color_ = c;
    retarget(true);
}

void PastelChip::retarget(bool animate)
{
    const BoxDecoration d = AppDecorations::pastelChip(color_, selected_);
    if (animate) {
        // The decoration's colours are dereferenced unchecked, so pastelChip has to supply both a
        // fill and a border colour.
        fill_.animateTo(*d.color);
        border_.animateTo(*d.borderColor);
        borderWidth_.animateTo(d.borderWidth);
    } else {
        fill_.setValue(*d.color);
        border_.setValue(*d.borderColor);
        borderWidth_.setValue(d.borderWidth);
    }
}

QSize PastelChip::sizeHint() const
{
    const auto line = platform::ui::measureTextLine(label_, labelStyle(platform::ui::brightnessOf(this), selected_));
    // 16 on each side and 8 above and below, the same insets used when painting. Example: a label
    // 50.3 wide and 15.2 tall gives 51 + 32 = 83 by 16 + 16 = 32.
    return QSize(static_cast<int>(std::ceil(line.width)) + 32, static_cast<int>(std::ceil(line.height)) + 16);
}

QSize PastelChip::minimumSizeHint() const
{
    const QSize full = sizeHint();
    const auto dots = platform::ui::measureTextLine(QStringLiteral("…"), labelStyle(platform::ui::brightnessOf(this), selected_));
    // The chip may narrow to an ellipsis plus its padding, but the minimum never exceeds the full
    // width, so a very short label keeps its size.
    return QSize(std::min(full.width(), static_cast<int>(std::ceil(dots.width)) + 32), full.height());
}

bool PastelChip::isElided() const { return width() < sizeHint().width(); }

void PastelChip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTip();
}

void PastelChip::updateTip()
{
    // The tooltip is cleared only when this chip set it, so a tooltip set from outside is kept
    // while the label fits.
    if (isElided()) {
        setToolTip(label_);
        tipIsOurs_ = true;
    } else if (tipIsOurs_) {
        setToolTip(QString());
        tipIsOurs_ = false;
    }
}

void PastelChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    BoxDecoration d;
    d.color = fill_.value();
    d.borderColor = border_.value();
    d.borderWidth = borderWidth_.value();
    d.borderRadius = AppDecorations::chipBorderRadius;
    platform::ui::paintBoxFillAndBorder(p, box, d);
    // The ripple is clipped to the rounded box and drawn over the fill, under the label.
    ripple_->paint(p, platform::ui::roundedRectPath(box, AppDecorations::chipBorderRadius),
                   AppColors::withAlpha(AppColors::ink, 0.12));
    platform::ui::paintTextLine(p, box.adjusted(16, 8, -16, -8), label_,
                                labelStyle(platform::ui::brightnessOf(this), selected_), Qt::AlignHCenter, true);
}

void PastelChip::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored so they pass on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    ripple_->press(event->position());
}

void PastelChip::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release that follows a left press on the chip counts.
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    ripple_->release();
    // A release outside the chip cancels the tap, though the ripple is still released.
    if (rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
    }
}

}  // namespace plenora
