#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class ForgotPasswordScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit ForgotPasswordScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "ForgotPasswordScreen", parent)
    {
    }
};

}  // namespace plenora
