#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class RegisterScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit RegisterScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "RegisterScreen", parent)
    {
    }
};

}  // namespace plenora
