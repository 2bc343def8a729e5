#pragma once

#include "shared/widgets/glass_button.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace plenora {

// The dashboard's water panel "Agua": eight glass buttons and "<n> / 8 vasos". A tap reports
// glassCountAfterTap; the panel changes only when its owner sets the new count.
class HydrationWidget : public QWidget {
    Q_OBJECT
public:
    HydrationWidget(int glasses, std::function<void(int)> onChanged, QWidget* parent = nullptr);

    void setGlasses(int glasses);
    GlassButton* glass(int index) const { return glasses_.at(std::size_t(index)); }
    QLabel* countCaption() const { return caption_; }

private:
    std::vector<GlassButton*> glasses_;
    QLabel* caption_ = nullptr;
};

}  // namespace plenora
