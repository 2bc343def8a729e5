#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class CorvaneScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit CorvaneScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "CorvaneScreen", parent)
    {
    }
};

}  // namespace plenora
