#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class ColorSequenceGame : public PlaceholderPage {
    Q_OBJECT

public:
    explicit ColorSequenceGame(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "ColorSequenceGame", parent)
    {
    }
};

}  // namespace plenora
