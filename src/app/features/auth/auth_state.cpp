/*
 * Builds the app's account states. signedOut is the default, unauthenticated state, and guest,
 * google and cloud each give an authenticated state with their own id, name and flags.
 */
#include "features/auth/auth_state.h"

namespace plenora {

AppAuthState AppAuthState::signedOut() { return {}; }

AppAuthState AppAuthState::guest()
{
    AppAuthState s;
    s.status = AuthStatus::authenticated;
    // The guest uses the fixed local user id and is the only state here with localMode set.
    s.userId = QString::fromLatin1(kLocalGuestUserId);
    s.displayName = QStringLiteral("Invitado");
    s.localMode = true;
    s.emailVerified = true;
    return s;
}

AppAuthState AppAuthState::google(const QString& googleUserId, const QString& email, const QString& name)
{
    AppAuthState s;
    s.status = AuthStatus::authenticated;
    // The prefix keeps Google ids apart from cloud ids; for example, "12345" becomes
    // "google-12345".
    s.userId = QStringLiteral("google-") + googleUserId;
    s.email = email;
    // With an empty name, the display name shows the e-mail address.
    s.displayName = name.isEmpty() ? email : name;
    s.emailVerified = true;
    return s;
}

AppAuthState AppAuthState::cloud(const QString& userId, const std::optional<QString>& email,
                                 const std::optional<QString>& name, bool emailConfirmed)
{
    AppAuthState s;
    s.status = AuthStatus::authenticated;
    s.userId = userId;
    s.email = email;
    // Cloud states pass the optionals through unchanged, so e-mail and display name can both be
    // none.
    s.displayName = name;
    s.emailVerified = emailConfirmed;
    return s;
}

}  // namespace plenora
