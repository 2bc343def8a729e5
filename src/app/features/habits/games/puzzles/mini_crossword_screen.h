#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class MiniCrosswordScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit MiniCrosswordScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "MiniCrosswordScreen", parent)
    {
    }
};

}  // namespace plenora
