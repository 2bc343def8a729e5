#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class HabitStreakGame : public PlaceholderPage {
    Q_OBJECT

public:
    explicit HabitStreakGame(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "HabitStreakGame", parent)
    {
    }
};

}  // namespace plenora
