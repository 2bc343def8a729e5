#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class StudyScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit StudyScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "StudyScreen", parent)
    {
    }
};

}  // namespace plenora
