#pragma once

#include "data/sync/sync_engine_state.h"
#include "data/sync/sync_outbox.h"
#include "features/sync/sync_backend.h"
#include "platform/async/lifetime_guard.h"
#include "platform/net/connectivity.h"
#include "platform/sql/sql_statement.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QObject>

#include "platform/system/ordered_json.h"

#include <memory>
#include <coroutine>
#include <optional>
#include <vector>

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
// is kept as written, with attempts -1, never sent again, and the changes after it go on. A change
// of no recorded account is kept and never sent.
// One cycle runs at a time: a request during a cycle is merged into one follow-up cycle, and the
// request completes when that follow-up ends.
class SyncEngine : public platform::Notifier<SyncEngineState>, public SyncOutbox {
public:
    // Ends the wait of every request that joined a cycle of this engine (none will end now).
    ~SyncEngine() override;

    SyncEngineState build(platform::Ref& ref) override;

    QCoro::Task<void> enqueue(QString entity, QString entityId, QString operation,
                              std::optional<platform::OrderedJson> payload = std::nullopt);
    // Expires when this engine is destroyed (its container gone, the program closing): a write
    // that was already on its way checks it before telling the engine of its queue entry.
    platform::LifetimeGuard::Token lifetime() const override { return lifetime_.token(); }
    // After queue entries were written: publishes the new count and, with a cloud, starts a cycle.
    QCoro::Task<void> queued() override;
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
    // The read countQueue runs: the counts the queue keeps by owner as its rows come and go (a
    // few rows, whatever the queue's size).
    static QString countStatement();

private:
    QCoro::Task<void> runCycle();
    // Counts the queue again and publishes the counts.
    QCoro::Task<void> recount();
    // Marks a queued change as sent before it goes out, so that no later change is folded into
    // it any more, and gives its operation and payload as they are now (a change folded in
    // since the pass read the queue is in them); none when it has been folded away meanwhile.
    struct Outgoing {
        QString operation;
        std::optional<QString> payload;
    };
    QCoro::Task<std::optional<Outgoing>> takeForSending(qint64 id);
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
    // The context of the engine's own listeners; announces the end of each cycle.
    std::shared_ptr<SyncCycleSignal> cycles_ = std::make_shared<SyncCycleSignal>();
    // The requests that joined a cycle and wait for one to end, shared with the running cycle.
    // They are resumed by the engine's own cycle (never from a queued signal): at the end of each
    // cycle, and, when the engine goes, once the running cycle has ended (at once when none runs).
    // A joined request that has ended so leaves nothing of the cycle behind it.
    using Waiting = std::vector<std::coroutine_handle<>>;
    struct CycleEnd {
        Waiting* waiting;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { waiting->push_back(h); }
        void await_resume() const noexcept {}
    };
    // Resumes every request waiting now (those that wait again are kept for the next end).
    static void wake(Waiting& waiting);
    std::shared_ptr<Waiting> joined_ = std::make_shared<Waiting>();
    // Ended first thing when the engine goes (before the requests waiting on it are woken).
    platform::LifetimeGuard lifetime_;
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

// The tables whose cloud changes a pull asks for, in order.
inline constexpr const char* kPulledTables[] = {"habits", "habit_logs", "goals", "budget_entries", "daily_plans"};

}  // namespace plenora
