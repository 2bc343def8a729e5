#include "core/theme/app_colors.h"

namespace plenora {

QColor AppColors::glassBorder(Brightness b)
{
    return withAlpha(white, platform::ui::isDark(b) ? 0.12 : 0.7);
}

QColor AppColors::glassOverlay(Brightness b)
{
    return withAlpha(white, platform::ui::isDark(b) ? 0.08 : 0.55);
}

}  // namespace plenora
