#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class GastosHormigaScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit GastosHormigaScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "GastosHormigaScreen", parent)
    {
    }
};

}  // namespace plenora
