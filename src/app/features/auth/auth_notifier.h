#pragma once

#include "data/current_user.h"
#include "features/auth/auth_state.h"
#include "platform/cloud/cloud_user.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

namespace plenora {

class AuthRepository;

// Owns the account state. The cloud's session events drive the cloud shape; guest and Google
// are chosen here.
class AuthNotifier : public platform::Notifier<AppAuthState> {
public:
    AppAuthState build(platform::Ref& ref) override;
    // Without a restored state: the cloud session when there is one, else signed out.
    AppAuthState resolveInitial();

    // Each gives none on success, else the failure's text form; the state changes only through
    // the cloud's session event.
    QCoro::Task<std::optional<QString>> signIn(QString email, QString password);
    QCoro::Task<std::optional<QString>> signUp(QString name, QString email, QString password);
    QCoro::Task<std::optional<QString>> resetPassword(QString email);

    QCoro::Task<void> continueAsGuest();
    // None on success, else a Spanish message; the state is left alone on failure. A sign-in
    // ended by cancelGoogleSignIn gives none and changes nothing, however it ends.
    QCoro::Task<std::optional<QString>> signInWithGoogle();
    // Ends the Google sign-in under way (the user took another way on, or stopped waiting).
    void cancelGoogleSignIn();
    // Ends every mode: stored mode cleared, Google and cloud signed out, state signed out.
    QCoro::Task<void> signOut();

    // Tests and the sign-in flows: replaces the state.
    void setAuthState(AppAuthState s) { setState(std::move(s)); }

    static AppAuthState cloudState(const platform::CloudUser& user);

private:
    void listenAuthChanges();

    std::shared_ptr<AuthRepository> repository_;
    platform::ProviderContainer* container_ = nullptr;
    quint64 googleAttempt_ = 0;  // moves on when a Google sign-in is cancelled
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

inline const platform::NotifierProvider<AuthNotifier> authProvider{"authProvider"};

}  // namespace plenora
