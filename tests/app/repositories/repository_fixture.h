#pragma once
// A container over a database file in a temp folder, with the real sync engine (no cloud
// configured, so the queue only grows), a frozen clock and helpers to read the change queue.

#include "core/config/app_config.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_notifier.h"
#include "features/sync/sync_engine.h"
#include "platform/state/provider.h"
#include "platform/system/clock.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/temp_dir.h"

#include "platform/sql/live_query.h"

#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QSemaphore>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace plenora::test {

// One sync_queue row as the repositories leave it.
struct Queued {
    QString entity;
    QString entityId;
    QString operation;
    std::optional<QString> payload;
    bool operator==(const Queued&) const = default;
};

inline void PrintTo(const Queued& q, std::ostream* os)
{
    *os << '{' << q.entity.toStdString() << ", " << q.entityId.toStdString() << ", " << q.operation.toStdString()
        << ", " << (q.payload ? q.payload->toStdString() : std::string("NULL")) << '}';
}

// Awaits tasks one after the other; they run together, as each started when it was made.
inline void awaitAll(std::vector<QCoro::Task<void>>& tasks)
{
    for (auto& t : tasks) {
        await(std::move(t));
    }
}

// Holds the database worker until release(): statements issued meanwhile all wait behind it, so
// overlapping calls meet the way they would on a busy worker.
class WorkerHold {
public:
    explicit WorkerHold(AppDatabase& db)
    {
        QSemaphore* gate = &gate_;
        done_ = db.onWorker([gate](platform::sql::Connection&) {
            gate->acquire();
            return true;
        });
    }
    ~WorkerHold() { release(); }
    void release()
    {
        if (!released_) {
            released_ = true;
            gate_.release();
            done_.waitForFinished();
        }
    }

private:
    QSemaphore gate_;
    QFuture<bool> done_;
    bool released_ = false;
};

// The first rows a live list emits (it fails the test on an error).
template <typename Row>
std::vector<Row> firstRows(const std::shared_ptr<platform::sql::LiveQuery<Row>>& live)
{
    QObject context;
    bool failed = false;
    live->listen(&context, [](const std::vector<Row>&) {}, [&failed](std::exception_ptr) { failed = true; });
    EXPECT_TRUE(waitUntil([&] { return live->hasValue() || failed; }));
    EXPECT_FALSE(failed);
    return live->rows();
}

class RepositoryTest : public AppTest {
protected:
    static inline const QString kGuest = QStringLiteral("local-guest-user");
    // A Wednesday morning in Madrid.
    static QDateTime frozenNow() { return QDateTime(QDate(2025, 6, 18), QTime(10, 30, 0)); }

    void SetUp() override
    {
        platform::Clock::setFixed(frozenNow());
        database = std::make_unique<AppDatabase>(dir.file(QStringLiteral("plenora.sqlite")));
        AppDatabase* db = database.get();
        container = std::make_unique<platform::ProviderContainer>();
        container->overrideProvider(databaseProvider, [db](platform::Ref&) { return db; });
    }

    void TearDown() override
    {
        container.reset();
        await(database->close());
        database.reset();
        platform::Clock::reset();
    }

    AppDatabase& db() { return *database; }
    SyncEngine& sync() { return container->notifier(syncEngineProvider); }

    // Signs a cloud user in; the repository providers follow the new user id.
    void signIn(const QString& userId)
    {
        container->notifier(authProvider).setAuthState(AppAuthState::cloud(userId, std::nullopt, std::nullopt, true));
    }

    // The queue as the cloud will see it: each entry's owner (checked against owner, the
    // current user by default) is taken out of its payload, and a payload that held only the
    // owner reads as none.
    std::vector<Queued> queued(std::optional<QString> owner = std::nullopt)
    {
        const QString expected = owner ? *owner : container->read(currentUserIdProvider);
        const auto& t = db().syncQueue();
        const std::vector<SyncQueueData> rows = await(db().select(t).orderBy({t.id().asc()}).get());
        std::vector<Queued> out;
        for (const SyncQueueData& r : rows) {
            std::optional<QString> payload = r.payload();
            if (payload) {
                plenora::platform::OrderedJson body = plenora::platform::OrderedJson::parse(payload->toStdString());
                EXPECT_EQ(body.value(kQueueOwnerKey, std::string()), expected.toStdString()) << payload->toStdString();
                body.erase(kQueueOwnerKey);
                payload = body.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(body.dump()));
            }
            out.push_back({r.entity(), r.entityId(), r.operation(), payload});
        }
        return out;
    }

    std::unique_ptr<AppDatabase> database;
    std::unique_ptr<platform::ProviderContainer> container;
};

}  // namespace plenora::test
