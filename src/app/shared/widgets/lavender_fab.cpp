/*
 * Paints a lavender tile and its shadow, then lets IconButton draw its marks and the ink icon on
 * top.
 */
#include "shared/widgets/lavender_fab.h"

#include "core/theme/app_colors.h"

#include <QPainter>

namespace plenora {

LavenderFab::LavenderFab(const QString& iconName, const QString& tooltip, LavenderFabLook look, QWidget* parent)
    : IconButton(iconName, tooltip, parent), look_(look)
{
    setIconColor(AppColors::ink);
    setIconSize(look_.iconSize);
    setFixedSize(56, 56);
}

void LavenderFab::paintEvent(QPaintEvent* event)
{
    {
        // The scope closes this painter before the base class opens its own on the same widget.
        // With lift 2, the tile ends 2 px above the shadow's bottom, leaving that strip visible.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::withAlpha(AppColors::black, look_.shadowOpacity));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 3, -1, 0), 16, 16);
        p.setBrush(AppColors::lavender);
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -look_.lift), 16, 16);
    }
    IconButton::paintEvent(event);
}

}  // namespace plenora
