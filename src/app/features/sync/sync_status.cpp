/*
 * Adapts the container's sync engine to the sync badge's status source: follow hands each state
 * the engine publishes to the given callback under the given context, and syncNow asks the
 * engine's notifier to start a cycle.
 */
#include "features/sync/sync_status.h"

#include "features/sync/sync_engine.h"

namespace plenora {

namespace {

class EngineSyncStatus : public SyncStatusSource {
public:
    explicit EngineSyncStatus(platform::ProviderContainer& container) : container_(container) {}

    void follow(QObject* context, std::function<void(const SyncEngineState&)> show) override
    {
        container_.listen(syncEngineProvider, context, std::move(show), true);
    }

    void syncNow() override { container_.notifier(syncEngineProvider).syncNow(); }

private:
    // Held by reference, so the container must outlive this source.
    platform::ProviderContainer& container_;
};

}  // namespace

std::shared_ptr<SyncStatusSource> syncStatusSource(platform::ProviderContainer& container)
{
    return std::make_shared<EngineSyncStatus>(container);
}

}  // namespace plenora
