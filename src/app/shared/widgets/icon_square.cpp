/*
 * Paints a fixed-size rounded square in a translucent colour with an ink icon centred on it; the
 * widget ignores the mouse, so clicks reach what lies beneath.
 */
#include "shared/widgets/icon_square.h"

#include "core/theme/app_colors.h"
#include "platform/ui/icon_loader.h"

#include <QPainter>

#include <cmath>

namespace plenora {

IconSquare::IconSquare(const QString& icon, const QColor& color, double iconSize, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(color), iconSize_(iconSize)
{
    // The side is 1.75 times the icon size, rounded: an icon of 24 gives 42, and the corners are
    // then 0.3 × 42 = 12.6.
    const int side = int(std::lround(iconSize * 1.75));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconSquare::setIcon(const QString& icon)
{
    // Setting the same icon again triggers no repaint.
    if (icon != icon_) {
        icon_ = icon;
        update();
    }
}

void IconSquare::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withAlpha(color_, 0.55));
    p.drawRoundedRect(QRectF(rect()), width() * 0.3, width() * 0.3);
    const QRectF box((width() - iconSize_) / 2, (height() - iconSize_) / 2, iconSize_, iconSize_);
    platform::ui::IconLoader::paint(p, box, icon_, AppColors::ink);
}

}  // namespace plenora
