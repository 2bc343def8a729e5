#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class HabitsScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit HabitsScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "HabitsScreen", parent)
    {
    }
};

}  // namespace plenora
