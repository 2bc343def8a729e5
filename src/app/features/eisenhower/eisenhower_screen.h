#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class EisenhowerScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit EisenhowerScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "EisenhowerScreen", parent)
    {
    }
};

}  // namespace plenora
