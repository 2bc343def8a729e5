#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace plenora {

enum class SyncUiState { idle, syncing, offline, error };

// What the sync engine publishes. copyWith replaces only the fields given and always keeps
// lastSyncAt; a field given as none keeps its old value, so copyWith never clears the message.
struct SyncEngineState {
    SyncUiState uiState = SyncUiState::idle;
    std::optional<QDateTime> lastSyncAt;
    int pendingCount = 0;
    std::optional<QString> message;

    SyncEngineState copyWith(std::optional<SyncUiState> ui = std::nullopt, std::optional<int> pending = std::nullopt,
                             std::optional<QString> msg = std::nullopt) const
    {
        SyncEngineState s = *this;
        if (ui) {
            s.uiState = *ui;
        }
        if (pending) {
            s.pendingCount = *pending;
        }
        if (msg) {
            s.message = *msg;
        }
        return s;
    }

    bool operator==(const SyncEngineState&) const = default;
};

}  // namespace plenora
