// Where the lower layers meet what the features make. A layer below the features declares what it
// needs of them (a provider, an interface); the composition root makes it here, so that core,
// data and shared never include a feature.

#include "data/current_user.h"
#include "data/sync/sync_outbox.h"
#include "features/auth/auth_notifier.h"
#include "features/sync/sync_engine.h"
#include "features/widgets/wellness_widget_bridge.h"
#include "shared/widgets/wellness_mirror.h"

namespace plenora {

const platform::Provider<QString> currentUserIdProvider{"currentUserIdProvider", [](platform::Ref& ref) {
                                                            const AppAuthState& s = ref.watch(authProvider);
                                                            return s.userId.value_or(
                                                                QString::fromLatin1(kLocalGuestUserId));
                                                        }};

SyncOutbox& syncOutbox(platform::Ref& ref) { return ref.readNotifier(syncEngineProvider); }

const platform::Provider<std::shared_ptr<WellnessMirror>> wellnessMirrorProvider{
    "wellnessMirrorProvider",
    [](platform::Ref& ref) -> std::shared_ptr<WellnessMirror> { return ref.watch(wellnessWidgetBridgeProvider); }};

}  // namespace plenora
