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

// The thin outline of a colour disc (a swatch, a chip's dot, the current colour), visible on
// the light and the dark surface alike, so a disc of ink still shows on a night background.
inline QColor canvasDiscOutline(const QWidget* w)
{
    return isDark(platform::ui::brightnessOf(w)) ? AppColors::withAlpha(AppColors::white, 0.45)
                                                 : AppColors::withAlpha(AppColors::ink, 0.25);
}

}  // namespace plenora
