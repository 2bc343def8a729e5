#pragma once

#include "data/current_user.h"

#include <QString>

#include <optional>

namespace plenora {

enum class AuthStatus { authenticated, unauthenticated };

// The account state of the whole app.
struct AppAuthState {
    AuthStatus status = AuthStatus::unauthenticated;
    std::optional<QString> userId;
    std::optional<QString> email;
    std::optional<QString> displayName;
    bool localMode = false;
    bool emailVerified = false;

    static AppAuthState signedOut();
    static AppAuthState guest();
    // userId is the Google account id without the "google-" prefix; an empty name shows the e-mail.
    static AppAuthState google(const QString& googleUserId, const QString& email, const QString& name);
    static AppAuthState cloud(const QString& userId, const std::optional<QString>& email,
                              const std::optional<QString>& name, bool emailConfirmed);

    bool isAuthenticated() const { return status == AuthStatus::authenticated; }
    bool operator==(const AppAuthState&) const = default;
};

}  // namespace plenora
