#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class MealsScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit MealsScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "MealsScreen", parent)
    {
    }
};

}  // namespace plenora
