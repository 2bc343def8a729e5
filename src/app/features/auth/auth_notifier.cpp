#include "features/auth/auth_notifier.h"

#include "features/auth/auth_bootstrap.h"

namespace plenora {

AppAuthState AuthNotifier::build(platform::Ref&)
{
    if (auto initial = AuthBootstrap::takeInitialState()) {
        return *initial;
    }
    return resolveInitial();
}

AppAuthState AuthNotifier::resolveInitial() { return AppAuthState::signedOut(); }

QCoro::Task<void> AuthNotifier::continueAsGuest()
{
    co_await AuthBootstrap::saveGuest();
    setState(AppAuthState::guest());
}

QCoro::Task<void> AuthNotifier::signOut()
{
    co_await AuthBootstrap::clear();
    setState(AppAuthState::signedOut());
}

const platform::Provider<QString> currentUserIdProvider{"currentUserIdProvider", [](platform::Ref& ref) {
    const AppAuthState& s = ref.watch(authProvider);
    return s.userId.value_or(QString::fromLatin1(kLocalGuestUserId));
}};

}  // namespace plenora
