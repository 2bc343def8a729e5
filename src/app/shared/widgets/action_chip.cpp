/*
 * Paints a pill-shaped button whose preferred width is the measured label plus a lead (padding, or
 * room for an avatar) and right padding. When a layout gives it less, the label is cut with an
 * ellipsis and updateTip makes the whole label the tooltip. Sizing, painting and the tooltip all
 * measure with chipLabelStyle. The style depends on the widget's brightness, so a palette change
 * recomputes the geometry and the tooltip.
 */
#include "shared/widgets/action_chip.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/text_line.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace plenora {

namespace {

// The padding on the right in every case, and on the left only when there is no avatar.
constexpr double kPadX = 12;

TextStyle chipLabelStyle(const QWidget* w)
{
    const Brightness b = platform::ui::brightnessOf(w);
    // On the pastel fill the label takes the text colour, which reads in both themes.
    return AppTypography::labelMedium(b).withColor(AppTypography::text(b));
}

}  // namespace

ActionChip::ActionChip(const QString& label, const QString& iconName, QWidget* parent)
    : QAbstractButton(parent), iconName_(iconName)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);  // narrows, with its label cut, where room is short
}

void ActionChip::setAvatarText(const QString& emoji)
{
    avatarText_ = emoji;
    updateGeometry();
    update();
}

// Example: with no avatar the lead is 12; with an icon or emoji it is 8 + 16 + 6 = 30, which puts
// the avatar at x 8 with a 6 px gap before the label.
double ActionChip::lead() const { return iconName_.isEmpty() && avatarText_.isEmpty() ? kPadX : 8 + kIconSize + 6; }

QSize ActionChip::sizeHint() const
{
    const QFontMetricsF fm(chipLabelStyle(this).font());
    // Example: a 50 px label with an icon gives ceil(30 + 50 + 12) = 92 by 32.
    return QSize(int(std::ceil(lead() + fm.horizontalAdvance(text()) + kPadX)), kHeight);
}

QSize ActionChip::minimumSizeHint() const
{
    const QFontMetricsF fm(chipLabelStyle(this).font());
    // The least width holds just an ellipsis. Taking the min with the preferred width keeps a
    // label narrower than "…" from making the minimum exceed the preferred size.
    const int least = int(std::ceil(lead() + fm.horizontalAdvance(QStringLiteral("…")) + kPadX));
    return QSize(std::min(least, sizeHint().width()), kHeight);
}

// Compares against the full preferred width, so it is true whenever any part of the label is cut.
bool ActionChip::isElided() const { return width() < sizeHint().width(); }

void ActionChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    const QRectF r = QRectF(rect());
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    // Lavender at 0.85 while pressed, blush at 0.4 otherwise.
    p.fillPath(path, isDown() ? AppColors::withAlpha(AppColors::lavender, 0.85) : AppColors::withAlpha(AppColors::blush, 0.4));
    if (hasFocus()) {
        p.setPen(QPen(AppColors::lavender, 1.5));
        p.drawPath(path);
    }
    // A 16 px square, vertically centred: in a 32 px chip it sits at y 8.
    const QRectF avatar(8, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    const TextStyle label = chipLabelStyle(this);
    // When both an emoji and an icon are set, only the emoji is drawn.
    if (!avatarText_.isEmpty()) {
        QFont f = label.font();
        // The emoji is 14 px, drawn in a box grown by 2 px on every side.
        f.setPixelSize(int(kIconSize) - 2);
        p.setFont(f);
        p.setPen(AppTypography::text(b));
        p.drawText(avatar.adjusted(-2, -2, 2, 2), Qt::AlignCenter, avatarText_);
    } else if (!iconName_.isEmpty()) {
        platform::ui::IconLoader::paint(p, avatar, iconName_, AppTypography::text(b));
    }
    const double x = lead();
    // The max keeps the label's width from going negative when the chip is narrower than lead plus
    // padding.
    platform::ui::paintTextLine(p, QRectF(x, 0, std::max(0.0, width() - x - kPadX), height()), text(), label,
                                Qt::AlignLeft, true);
}

void ActionChip::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    updateTip();
}

void ActionChip::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // A palette change can switch the brightness and with it the label's font, so the size and the
    // elision are measured again.
    if (event->type() == QEvent::PaletteChange) {
        updateGeometry();
        updateTip();
    }
}

// tipIsOurs_ makes it clear only a tooltip this chip set itself, so a tooltip set from outside
// survives while the label fits.
void ActionChip::updateTip()
{
    if (isElided()) {
        setToolTip(text());
        tipIsOurs_ = true;
    } else if (tipIsOurs_) {
        setToolTip(QString());
        tipIsOurs_ = false;
    }
}

}  // namespace plenora
