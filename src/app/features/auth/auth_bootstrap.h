#pragma once

#include "features/auth/auth_state.h"

#include <QCoroTask>

#include <optional>

namespace plenora {

// The sign-in mode kept across restarts in the preference store ("auth_mode", "google_email",
// "google_user_id"), and the one-shot initial state made from it before the container exists.
class AuthBootstrap {
public:
    static QCoro::Task<void> load();
    static QCoro::Task<void> saveGuest();
    static QCoro::Task<void> saveGoogle(QString email, QString googleUserId);
    static QCoro::Task<void> clear();
    // Whether a cloud session was open when the program last ran ("cloud_session_open"; the
    // session itself lives in the secure store alone): a start that finds none says so once.
    static bool cloudSessionWasOpen();
    static void setCloudSessionOpen(bool open);

    // Takes the initial state out of its slot (the first AuthNotifier build does).
    static std::optional<AppAuthState> takeInitialState();
    // Tests: empties the slot.
    static void resetForTesting();
};

}  // namespace plenora
