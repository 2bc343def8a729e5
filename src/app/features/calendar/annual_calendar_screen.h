#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class AnnualCalendarScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit AnnualCalendarScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "AnnualCalendarScreen", parent)
    {
    }
};

}  // namespace plenora
