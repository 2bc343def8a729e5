#include "shared/widgets/action_chip.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/text_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace plenora {

namespace {

TextStyle chipLabelStyle(const QWidget* w) { return AppTypography::labelLarge(platform::ui::brightnessOf(w)); }

}  // namespace

ActionChip::ActionChip(const QString& label, const QString& iconName, QWidget* parent)
    : QAbstractButton(parent), iconName_(iconName)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ActionChip::sizeHint() const
{
    const QFontMetricsF fm(chipLabelStyle(this).font());
    const double lead = iconName_.isEmpty() ? 12 : 8 + kIconSize + 6;
    return QSize(int(std::ceil(lead + fm.horizontalAdvance(text()) + 12)), kHeight);
}

void ActionChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 8, 8);
    p.fillPath(path, isDown() ? AppColors::withAlpha(AppColors::lavender, 0.35) : AppColors::glassOverlay(b));
    p.setPen(QPen(AppColors::glassBorder(b), 1));
    p.drawPath(path);
    double x = 12;
    if (!iconName_.isEmpty()) {
        const QRectF icon(8, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
        platform::ui::IconLoader::paint(p, icon, iconName_, AppTypography::text(b));
        x = icon.right() + 6;
    }
    platform::ui::paintTextLine(p, QRectF(x, 0, width() - x, height()), text(), chipLabelStyle(this));
}

}  // namespace plenora
