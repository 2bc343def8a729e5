#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class BrainDumpScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit BrainDumpScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "BrainDumpScreen", parent)
    {
    }
};

}  // namespace plenora
