#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class PairsGame : public PlaceholderPage {
    Q_OBJECT

public:
    explicit PairsGame(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "PairsGame", parent)
    {
    }
};

}  // namespace plenora
