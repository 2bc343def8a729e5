#pragma once

#include "data/sync/sync_engine_state.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace plenora {

// How the sync badge shows a state.
struct SyncBadgeLook {
    const char* icon;  // Material Symbols name
    QColor color;
    QString text;  // may be empty
    QString tooltip;
};
SyncBadgeLook syncBadgeLook(const SyncEngineState& state);

// What the badge shows and what a tap on it asks for: the sync engine, as the shell hands it in
// (src/app/features/sync/sync_status.h).
class SyncStatusSource {
public:
    virtual ~SyncStatusSource() = default;
    // Calls show with the state now and after every change of it, until context is destroyed.
    virtual void follow(QObject* context, std::function<void(const SyncEngineState&)> show) = 0;
    // Asks for a sync cycle; not awaited: the state tells the outcome.
    virtual void syncNow() = 0;
};

// The shell's sync indicator: a coloured symbol and a short text for the sync engine's state,
// its message as tooltip; a tap asks for a sync cycle.
class SyncStatusBadge : public QWidget {
    Q_OBJECT

public:
    explicit SyncStatusBadge(std::shared_ptr<SyncStatusSource> source, QWidget* parent = nullptr);
    const SyncBadgeLook& look() const { return look_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(const SyncEngineState& state);

    std::shared_ptr<SyncStatusSource> source_;
    SyncBadgeLook look_;
};

}  // namespace plenora
