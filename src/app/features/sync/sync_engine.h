#pragma once

#include "features/sync/sync_backend.h"
#include "features/sync/sync_engine_state.h"
#include "platform/net/connectivity.h"
#include "platform/sql/sql_statement.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QObject>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace plenora {

class AppDatabase;

// Announces the end of each sync cycle (the engine itself is not a QObject).
class SyncCycleSignal : public QObject {
    Q_OBJECT

signals:
    void cycleEnded();
};

// The outbox to the cloud: every queued write is one sync_queue row; a cycle pushes the queue in
// creation order, pulls the five synced tables' changes and records the sync time. A change that
// cannot be sent (its payload unreadable, or refused for good by the cloud) is set aside: its row
// is kept as written, with attempts 1, never sent again, and the changes after it go on. A change
// of no recorded account is kept and never sent.
// One cycle runs at a time: a request during a cycle is merged into one follow-up cycle, and the
// request completes when that follow-up ends.
class SyncEngine : public platform::Notifier<SyncEngineState> {
public:
    // Ends the wait of every request that joined a cycle of this engine (none will end now).
    ~SyncEngine() override;

    SyncEngineState build(platform::Ref& ref) override;

    QCoro::Task<void> enqueue(QString entity, QString entityId, QString operation,
                              std::optional<nlohmann::ordered_json> payload = std::nullopt);
    // Expires when this engine is destroyed (its container gone, the program closing): a write
    // that was already on its way checks it before telling the engine of its queue entry.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }
    // The sync_queue insert of one change made by owner, for a repository to write in the same
    // transaction as the change itself; the owner is kept in the payload (kQueueOwnerKey), so
    // the change is pushed only under that account. Call queued() once it is committed.
    platform::sql::SqlStatement queueEntry(const QString& owner, QString entity, QString entityId, QString operation,
                                           std::optional<nlohmann::ordered_json> payload = std::nullopt) const;
    // After queue entries were written: publishes the new count and, with a cloud, starts a cycle.
    QCoro::Task<void> queued();
    QCoro::Task<void> syncNow();

    // Cycle steps, public for tests.
    QCoro::Task<void> pushQueue();
    QCoro::Task<void> pullRemote();

    // The queue counted by the account each change belongs to, as this account sees it.
    struct QueueCounts {
        int mine = 0;          // sent by this account
        int guest = 0;         // made in guest mode, by another account than this one
        int others = 0;        // made under another account
        int withoutOwner = 0;  // of no recorded account: never sent
        int setAside = 0;      // set aside, whoever made them: never sent again
    };
    QCoro::Task<QueueCounts> countQueue();

private:
    QCoro::Task<void> runCycle();
    // Counts the queue again and publishes the counts.
    QCoro::Task<void> recount();
    // Marks a queued change that cannot be sent as set aside: its row stays as it was written,
    // and no cycle sends it again.
    QCoro::Task<void> setAside(qint64 id, QString why);
    // The account queued changes go out under: the cloud session's, else the signed-in one.
    QString sendingAccount() const;
    bool cloudConfigured() const;

    AppDatabase* db_ = nullptr;
    std::shared_ptr<SyncBackend> backend_;
    std::shared_ptr<platform::Connectivity> connectivity_;
    platform::ProviderContainer* container_ = nullptr;
    // Shared with the requests that wait for a follow-up cycle, so that the signal outlives them.
    std::shared_ptr<SyncCycleSignal> cycles_ = std::make_shared<SyncCycleSignal>();
    // Owned by the engine alone: it expires exactly when the engine goes.
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    std::optional<QString> sessionUser_;  // the signed-in cloud user the last cycle was started for
    bool running_ = false;
    bool rerun_ = false;
    bool counted_ = false;  // a count has been published
    quint64 finishedCycles_ = 0;
};

inline const platform::NotifierProvider<SyncEngine> syncEngineProvider{"syncEngineProvider"};

// The cloud as the sync engine sees it: none unless the cloud is configured.
extern const platform::Provider<std::shared_ptr<SyncBackend>> syncBackendProvider;
// The network connectivity checker.
extern const platform::Provider<std::shared_ptr<platform::Connectivity>> connectivityProvider;

// The payload member that names the account a queued change belongs to; it is never sent.
inline constexpr const char* kQueueOwnerKey = "_owner";

// The tables whose cloud changes a pull asks for, in order.
inline constexpr const char* kPulledTables[] = {"habits", "habit_logs", "goals", "budget_entries", "daily_plans"};

}  // namespace plenora
