#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class GamesHubScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit GamesHubScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "GamesHubScreen", parent)
    {
    }
};

}  // namespace plenora
