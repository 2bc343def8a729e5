/*
 * Paints a rounded chip: a 25 % tint of its colour behind a centred icon and a "<label> <value>"
 * line. Only the value can change later, and each change refreshes the accessible name and
 * repaints.
 */
#include "shared/widgets/stat_chip.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/text_line.h"

#include <QPainter>
#include <QPainterPath>

namespace plenora {

StatChip::StatChip(const QString& icon, const QString& label, const QString& value, const QColor& color, QWidget* parent)
    : QWidget(parent), icon_(icon), label_(label), value_(value), color_(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(text());
}

void StatChip::setValue(const QString& value)
{
    value_ = value;
    setAccessibleName(text());
    update();
}

void StatChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Brightness is read on every paint, so the text and icon colours follow the current theme.
    const Brightness b = platform::ui::brightnessOf(this);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, AppColors::withAlpha(color_, 0.25));
    const platform::ui::TextStyle style = AppTypography::bodySmall(b).withSize(11).withColor(AppTypography::text(b));
    const platform::ui::TextLineBox box = platform::ui::measureTextLine(text(), style);
    // The icon (14), a 4-pixel gap and the text form one group, which is centred. With a width of
    // 90 and text 50 wide, total is 68 and x is 11, so the text starts at 29.
    const double total = 14 + 4 + box.width;
    const double x = (width() - total) / 2;
    platform::ui::IconLoader::paint(p, QRectF(x, (height() - 14) / 2.0, 14, 14), icon_, AppTypography::text(b));
    platform::ui::paintTextLine(p, QRectF(x + 18, 0, box.width + 2, height()), text(), style);
}

}  // namespace plenora
