#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class Sudoku9Screen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit Sudoku9Screen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "Sudoku9Screen", parent)
    {
    }
};

}  // namespace plenora
