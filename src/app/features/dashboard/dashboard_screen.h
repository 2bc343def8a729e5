#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class DashboardScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit DashboardScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "DashboardScreen", parent)
    {
    }
};

}  // namespace plenora
