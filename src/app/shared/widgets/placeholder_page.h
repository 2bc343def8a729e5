#pragma once

#include "platform/state/provider.h"

#include <QWidget>

namespace plenora {

// An empty page for a route whose feature is not there yet. It draws nothing of its own, so
// the shell's background shows through.
class PlaceholderPage : public QWidget {
    Q_OBJECT

public:
    PlaceholderPage(platform::ProviderContainer& container, const char* pageName, QWidget* parent = nullptr);

protected:
    platform::ProviderContainer& container_;
};

}  // namespace plenora
