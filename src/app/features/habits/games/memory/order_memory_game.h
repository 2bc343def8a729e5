#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class OrderMemoryGame : public PlaceholderPage {
    Q_OBJECT

public:
    explicit OrderMemoryGame(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "OrderMemoryGame", parent)
    {
    }
};

}  // namespace plenora
