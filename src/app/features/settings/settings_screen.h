#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class SettingsScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit SettingsScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "SettingsScreen", parent)
    {
    }
};

}  // namespace plenora
