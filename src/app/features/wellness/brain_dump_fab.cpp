#include "features/wellness/brain_dump_fab.h"

#include "core/theme/app_colors.h"

#include <QPainter>

namespace plenora {

BrainDumpFab::BrainDumpFab(platform::ProviderContainer& container, QWidget* parent)
    : IconButton(QStringLiteral("psychology"), QStringLiteral("Vaciado mental"), parent), container_(container)
{
    setObjectName(QStringLiteral("BrainDumpFab"));
    setIconColor(AppColors::ink);
    setFixedSize(40, 40);
}

void BrainDumpFab::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::lavender);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    IconButton::paintEvent(event);
}

}  // namespace plenora
