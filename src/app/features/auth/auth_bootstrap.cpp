/*
 * Keeps the sign-in mode in the shared preference store and turns it into a one-shot initial auth
 * state. load reads auth_mode, plus the Google keys when needed, into a function-local static
 * slot. takeInitialState moves the value out and empties the slot, so only the first caller after
 * load receives it. saveGuest, saveGoogle and clear write or remove the mode keys. The separate
 * cloud_session_open flag records whether a cloud session was open.
 */
#include "features/auth/auth_bootstrap.h"

#include "platform/store/preference_store.h"

namespace plenora {

namespace {
// Built on first use and empty until load fills it.
std::optional<AppAuthState>& initialAuthState()
{
    static std::optional<AppAuthState> slot;
    return slot;
}
const QString kAuthMode = QStringLiteral("auth_mode");
const QString kGoogleEmail = QStringLiteral("google_email");
const QString kGoogleUserId = QStringLiteral("google_user_id");
const QString kCloudSessionOpen = QStringLiteral("cloud_session_open");
}  // namespace

bool AuthBootstrap::cloudSessionWasOpen()
{
    return platform::PreferenceStore::shared().getBool(kCloudSessionOpen).value_or(false);
}

void AuthBootstrap::setCloudSessionOpen(bool open)
{
    auto& prefs = platform::PreferenceStore::shared();
    // Skips the write when nothing changes. A closed session is stored as the key's absence, which
    // reads back as false.
    if (open == cloudSessionWasOpen()) {
        return;
    }
    if (open) {
        prefs.setBool(kCloudSessionOpen, true);
    } else {
        prefs.remove(kCloudSessionOpen);
    }
}

QCoro::Task<void> AuthBootstrap::load()
{
    auto& prefs = platform::PreferenceStore::shared();
    const auto mode = prefs.getString(kAuthMode);
    // A missing or unknown mode, or "google" without an email, falls through to signed out.
    if (mode == QLatin1String("guest")) {
        initialAuthState() = AppAuthState::guest();
        co_return;
    }
    if (mode == QLatin1String("google")) {
        const QString email = prefs.getString(kGoogleEmail).value_or(QString());
        if (!email.isEmpty()) {
            // If no user id is stored, the email doubles as the id. No name is stored, so the
            // email also fills the third argument.
            const QString id = prefs.getString(kGoogleUserId).value_or(email);
            initialAuthState() = AppAuthState::google(id, email, email);
            co_return;
        }
    }
    initialAuthState() = AppAuthState::signedOut();
}

QCoro::Task<void> AuthBootstrap::saveGuest()
{
    auto& prefs = platform::PreferenceStore::shared();
    prefs.setString(kAuthMode, QStringLiteral("guest"));
    // Dropping the Google keys keeps a later load from mixing guest mode with a stale account.
    prefs.remove(kGoogleEmail);
    prefs.remove(kGoogleUserId);
    co_return;
}

QCoro::Task<void> AuthBootstrap::saveGoogle(QString email, QString googleUserId)
{
    auto& prefs = platform::PreferenceStore::shared();
    prefs.setString(kAuthMode, QStringLiteral("google"));
    prefs.setString(kGoogleEmail, email);
    prefs.setString(kGoogleUserId, googleUserId);
    co_return;
}

QCoro::Task<void> AuthBootstrap::clear()
{
    auto& prefs = platform::PreferenceStore::shared();
    prefs.remove(kAuthMode);
    prefs.remove(kGoogleEmail);
    prefs.remove(kGoogleUserId);
    co_return;
}

std::optional<AppAuthState> AuthBootstrap::takeInitialState()
{
    // A moved-from optional is still engaged, so the explicit reset is what leaves the slot empty.
    auto s = std::move(initialAuthState());
    initialAuthState().reset();
    return s;
}

void AuthBootstrap::resetForTesting() { initialAuthState().reset(); }

}  // namespace plenora
