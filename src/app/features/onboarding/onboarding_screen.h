#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class OnboardingScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit OnboardingScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "OnboardingScreen", parent)
    {
    }
};

}  // namespace plenora
