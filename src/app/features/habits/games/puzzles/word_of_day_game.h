#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class WordOfDayGame : public PlaceholderPage {
    Q_OBJECT

public:
    explicit WordOfDayGame(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "WordOfDayGame", parent)
    {
    }
};

}  // namespace plenora
