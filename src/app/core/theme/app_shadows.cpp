/*
 * Builds the single soft box shadow, its colour picked by brightness: faint ink when light,
 * stronger black when dark.
 */
#include "core/theme/app_shadows.h"

namespace plenora {

QVector<platform::ui::BoxShadow> AppShadows::soft(Brightness b)
{
    const QColor colour = platform::ui::isDark(b) ? AppColors::withAlpha(AppColors::black, 0.25)
                                                   : AppColors::withAlpha(AppColors::ink, 0.08);
    return {platform::ui::BoxShadow{QPointF(0, 8), 24, 0, colour}};
}

}  // namespace plenora
