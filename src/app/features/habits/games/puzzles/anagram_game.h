#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class AnagramGame : public PlaceholderPage {
    Q_OBJECT

public:
    explicit AnagramGame(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "AnagramGame", parent)
    {
    }
};

}  // namespace plenora
