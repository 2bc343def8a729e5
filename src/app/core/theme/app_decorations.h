#pragma once

#include "core/theme/app_colors.h"
#include "platform/ui/box_decoration.h"

#include <QMarginsF>
#include <QString>

class QWidget;

namespace plenora {

using platform::ui::BoxDecoration;

// An outline of a text field: its colour and width (none: no visible side) and corner radius.
struct InputBorder {
    std::optional<QColor> color;
    double width = 0;
    double radius = 0;
    bool operator==(const InputBorder&) const = default;
};

// The look of a filled text field.
struct InputDecoration {
    QString hintText;
    bool filled = true;
    QColor fillColor;
    QMarginsF contentPadding;
    InputBorder border;         // at rest
    InputBorder enabledBorder;  // enabled, without focus
    InputBorder focusedBorder;  // with the focus
    bool operator==(const InputDecoration&) const = default;
};

class AppDecorations {
public:
    static constexpr double cardBorderRadius = 20;
    static constexpr double chipBorderRadius = 24;
    static constexpr double glassRadius = 16;

    // The glass fill (glassOverlay), a 1-pixel glassBorder on all sides, circular corners; no
    // shadow.
    static BoxDecoration glass(Brightness b, double borderRadius = glassRadius);
    // The child clipped to a rounded rectangle and drawn over a backdrop blur (sigma 12) of what
    // lies behind it. The returned view holds the child.
    static QWidget* glassFilter(QWidget* child, double borderRadius = glassRadius, QWidget* parent = nullptr);
    static constexpr double glassBlurSigma = 12;

    // The page gradient from the top-left to the bottom-right corner: the base colour, 8 % of
    // the way toward lavender, 6 % of the way toward blush, the base colour, at 0, 0.35, 0.7, 1.
    static BoxDecoration marbleBackground(Brightness b);
    // A chip's pill: selected, the colour with a 1.5 border of it; else the colour at 0.45 with
    // a 1.0 border of it at 0.3; corners of 24.
    static BoxDecoration pastelChip(const QColor& color, bool selected);
    // A filled text field: sand (light) or nightField (dark), padding 16, corners of 20; no
    // visible side at rest, glassBorder 1 when enabled, lavender 1.5 with the focus.
    static InputDecoration inputDecoration(Brightness b, const QString& hint);

    // The base colour c blended by t toward target, per channel, rounded to 8 bits.
    static QColor blend(const QColor& c, const QColor& target, double t);
};

}  // namespace plenora
