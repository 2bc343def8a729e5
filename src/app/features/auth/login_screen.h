#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class LoginScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit LoginScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "LoginScreen", parent)
    {
    }
};

}  // namespace plenora
