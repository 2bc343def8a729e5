#pragma once

#include "features/auth/auth_state.h"
#include "platform/state/provider.h"

#include <QCoroTask>

namespace plenora {

// Owns the account state. The cloud account's calls join when the cloud client is configured.
class AuthNotifier : public platform::Notifier<AppAuthState> {
public:
    AppAuthState build(platform::Ref& ref) override;
    // The state without a restored one: signed out (the cloud session once the cloud is there).
    AppAuthState resolveInitial();

    QCoro::Task<void> continueAsGuest();
    // Signs out of every mode: the stored mode is cleared and the state is signed out.
    QCoro::Task<void> signOut();

    // Tests and the sign-in flows: replaces the state.
    void setAuthState(AppAuthState s) { setState(std::move(s)); }
};

inline const platform::NotifierProvider<AuthNotifier> authProvider{"authProvider"};

// The signed-in user's id, or "local-guest-user" when nobody is signed in.
extern const platform::Provider<QString> currentUserIdProvider;

}  // namespace plenora
