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
    // The queued changes this account sends (the badge's number).
    int pendingCount = 0;
    std::optional<QString> message;
    // Queued changes this account does not send: made in guest mode, or under another account
    // (they wait for it to sign in again).
    int waitingForGuest = 0;
    int waitingForOthers = 0;
    // Queued changes of no recorded account (written before changes recorded theirs): kept,
    // never sent, since no account can be told to have made them.
    int withoutOwner = 0;
    // Queued changes that cannot be sent (unreadable, or refused for good by the cloud): kept
    // as they were written, never sent again, and no longer in the other counts.
    int setAside = 0;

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
