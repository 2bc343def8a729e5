#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class WordSearchScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit WordSearchScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "WordSearchScreen", parent)
    {
    }
};

}  // namespace plenora
