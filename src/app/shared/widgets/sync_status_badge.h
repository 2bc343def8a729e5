#pragma once

#include "platform/state/provider.h"
#include "shell/shell_model.h"

#include <QWidget>

namespace plenora {

// The shell's sync indicator: a coloured symbol and a short text for the sync engine's state,
// its message as tooltip; a tap asks for a sync cycle.
class SyncStatusBadge : public QWidget {
    Q_OBJECT

public:
    explicit SyncStatusBadge(platform::ProviderContainer& container, QWidget* parent = nullptr);
    const SyncBadgeLook& look() const { return look_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(const SyncEngineState& state);

    platform::ProviderContainer& container_;
    SyncBadgeLook look_;
};

}  // namespace plenora
