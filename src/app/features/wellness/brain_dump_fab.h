#pragma once

#include "platform/state/provider.h"
#include "platform/ui/icon_button.h"

namespace plenora {

// The small floating brain-dump button over every section of the shell.
class BrainDumpFab : public platform::ui::IconButton {
    Q_OBJECT

public:
    explicit BrainDumpFab(platform::ProviderContainer& container, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::ProviderContainer& container_;
};

}  // namespace plenora
