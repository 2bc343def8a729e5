#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class GoalsQuizGame : public PlaceholderPage {
    Q_OBJECT

public:
    explicit GoalsQuizGame(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "GoalsQuizGame", parent)
    {
    }
};

}  // namespace plenora
