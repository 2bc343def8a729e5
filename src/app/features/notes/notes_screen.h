#pragma once

#include "shared/widgets/placeholder_page.h"

namespace plenora {

// An empty page until its feature lands.
class NotesScreen : public PlaceholderPage {
    Q_OBJECT

public:
    explicit NotesScreen(platform::ProviderContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, "NotesScreen", parent)
    {
    }
};

}  // namespace plenora
