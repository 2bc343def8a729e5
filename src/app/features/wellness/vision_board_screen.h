#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class VisionBoardScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit VisionBoardScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "VisionBoardScreen", parent)
    {
    }
};

}  // namespace plenora
