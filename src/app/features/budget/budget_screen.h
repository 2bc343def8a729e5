#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class BudgetScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit BudgetScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "BudgetScreen", parent)
    {
    }
};

}  // namespace plenora
