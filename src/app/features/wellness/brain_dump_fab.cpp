/*
 * A 40×40 icon button that paints a lavender rounded square behind its icon. A click opens the
 * brain-dump sheet for the selected day over this button's window.
 */
#include "features/wellness/brain_dump_fab.h"

#include "core/theme/app_colors.h"
#include "features/wellness/brain_dump_sheet.h"

#include <QPainter>

namespace plenora {

BrainDumpFab::BrainDumpFab(platform::ProviderContainer& container, QWidget* parent)
    : IconButton(QStringLiteral("psychology"), QStringLiteral("Vaciado mental"), parent), container_(container)
{
    setObjectName(QStringLiteral("BrainDumpFab"));
    setProperty("transitionTag", QStringLiteral("brain_dump_fab"));
    setIconColor(AppColors::ink);
    setFixedSize(40, 40);
    connect(this, &QAbstractButton::clicked, this, [this] { showBrainDumpSheet(this, container_); });
}

void BrainDumpFab::paintEvent(QPaintEvent* event)
{
    {
        // The painter lives in its own block so that it ends before the base class paints the
        // icon, because Qt allows only one active painter on a widget at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::lavender);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    IconButton::paintEvent(event);
}

}  // namespace plenora
