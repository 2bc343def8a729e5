#pragma once

#include "core/theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace plenora {

// The ring a button of the canvas editor and its sheets shows while it has the keyboard focus:
// two pixels just inside its outline, ink in light, white in dark.
inline void paintCanvasFocusRing(QPainter& p, const QWidget* w, const QPainterPath& outline)
{
    if (!w->hasFocus()) {
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const bool dark = isDark(platform::ui::brightnessOf(w));
    p.setPen(QPen(AppColors::withAlpha(dark ? AppColors::white : AppColors::ink, 0.7), 2));
    p.drawPath(outline);
    p.restore();
}

}  // namespace plenora
