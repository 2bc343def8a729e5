#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class SudokuScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit SudokuScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "SudokuScreen", parent)
    {
    }
};

}  // namespace plenora
