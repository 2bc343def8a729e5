#pragma once

#include "platform/ui/icon_button.h"

#include <QString>

class QWidget;

namespace plenora {

// How a lavender floating button's tile and icon are drawn.
struct LavenderFabLook {
    double iconSize = 24;
    // The opacity of the black shadow under the tile.
    double shadowOpacity = 0.12;
    // How far the tile stands above the bottom of the shadow.
    int lift = 2;
};

// The round-cornered lavender button floating over a page: 56 × 56, the icon in ink, a soft
// shadow under the tile; the icon button's hover, focus and press marks over it, its tooltip
// as the accessible name.
class LavenderFab : public platform::ui::IconButton {
    Q_OBJECT
public:
    LavenderFab(const QString& iconName, const QString& tooltip, LavenderFabLook look = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {56, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LavenderFabLook look_;
};

}  // namespace plenora
