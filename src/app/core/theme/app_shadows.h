#pragma once

#include "core/theme/app_colors.h"
#include "platform/ui/box_decoration.h"

#include <QVector>

namespace plenora {

class AppShadows {
public:
    // One shadow: offset (0, 8), blur 24, spread 0, ink at 0.08 (light) or black at 0.25 (dark).
    static QVector<platform::ui::BoxShadow> soft(Brightness b);
};

}  // namespace plenora
