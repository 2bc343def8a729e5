#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class GoalsScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit GoalsScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "GoalsScreen", parent)
    {
    }
};

}  // namespace plenora
