#include "features/sync/sync_engine.h"

#include "core/config/app_config.h"
#include "core/platform/engine_channels.h"
#include "core/utils/iso_date.h"
#include "data/database_provider.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_repository.h"
#include "platform/async/log_failure.h"
#include "platform/cloud/cloud_client.h"
#include "platform/cloud/cloud_failure.h"
#include "platform/net/network_stack.h"
#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "platform/system/uuid.h"

#include <QTimer>

namespace plenora {

using platform::OrderedJson;
using platform::Clock;

namespace {

// The sync engine's view of the cloud client.
class CloudSyncBackend : public SyncBackend {
public:
    explicit CloudSyncBackend(std::shared_ptr<platform::CloudClient> client) : client_(std::move(client)) {}
    bool hasSession() const override { return client_->hasSession(); }
    std::optional<QString> sessionUserId() const override
    {
        const auto session = client_->currentSession();
        return session ? std::optional<QString>(session->user.id) : std::nullopt;
    }
    QCoro::Task<void> upsert(QString table, OrderedJson row) override
    {
        return client_->upsert(std::move(table), std::move(row));
    }
    QCoro::Task<void> deleteById(QString table, QString id) override
    {
        return client_->deleteWhereIdEq(std::move(table), std::move(id));
    }
    QCoro::Task<OrderedJson> select(QString table, std::vector<Filter> filters) override
    {
        QList<platform::CloudFilter> cloud;
        for (const Filter& f : filters) {
            cloud.append(f.op == Filter::Op::eq ? platform::CloudFilter::eq(f.column, f.value)
                                                : platform::CloudFilter::gt(f.column, f.value));
        }
        return client_->select(std::move(table), cloud);
    }

private:
    std::shared_ptr<platform::CloudClient> client_;
};

}  // namespace

const platform::Provider<std::shared_ptr<SyncBackend>> syncBackendProvider{
    "syncBackendProvider", [](platform::Ref& ref) -> std::shared_ptr<SyncBackend> {
        std::shared_ptr<platform::CloudClient> client = ref.watch(supabaseClientProvider);
        if (!client) {
            return nullptr;
        }
        return std::make_shared<CloudSyncBackend>(std::move(client));
    }};

const platform::Provider<std::shared_ptr<platform::Connectivity>> connectivityProvider{
    "connectivityProvider",
    [](platform::Ref&) -> std::shared_ptr<platform::Connectivity> {
        if (EngineChannels::installed()) {
            return std::make_shared<ChannelConnectivity>();  // through the connectivity plugin
        }
        return platform::networkStack().systemConnectivity();
    }};

SyncEngine::~SyncEngine()
{
    // The running cycle stops at its next wait without a word, and then ends the requests that
    // joined it; with none running they end here. Each finds the engine's lifetime over and
    // returns at once, touching nothing of it.
    lifetime_.end();
    if (!running_) {
        wake(*joined_);
    }
    emit cycles_->cycleEnded();
}

void SyncEngine::wake(Waiting& waiting)
{
    Waiting now;
    now.swap(waiting);
    for (std::coroutine_handle<> h : now) {
        h.resume();
    }
}

SyncEngineState SyncEngine::build(platform::Ref& ref)
{
    db_ = ref.watch(databaseProvider);
    backend_ = ref.watch(syncBackendProvider);
    connectivity_ = ref.read(connectivityProvider);
    container_ = &ref.container();
    if (AppConfig::hasSupabase()) {
        const platform::LifetimeGuard::Token alive = lifetime();
        QTimer::singleShot(0, [alive, this]() {
            if (alive) {
                syncNow();
            }
        });
        // Every new cloud session starts a cycle of its own: the changes that waited for it go
        // out, and the state of an earlier session's failed cycle is replaced.
        const auto cloudUser = [](const AppAuthState& auth) {
            return auth.isAuthenticated() && !auth.localMode ? auth.userId : std::nullopt;
        };
        sessionUser_ = cloudUser(ref.container().read(authProvider));
        ref.container().listen(authProvider, cycles_.get(), [this, cloudUser](const AppAuthState& auth) {
            std::optional<QString> user = cloudUser(auth);
            const bool started = user && user != sessionUser_;
            sessionUser_ = std::move(user);
            if (started) {
                syncNow();
            }
        });
    }
    // What waits in the queue from an earlier run is shown from the start, whether or not a
    // cycle runs (without a cloud, offline, or signed out of it none counts it).
    {
        const platform::LifetimeGuard::Token alive = lifetime();
        QTimer::singleShot(0, [alive, this]() {
            if (alive) {
                platform::logFailure(recount(), QStringLiteral("Cambios pendientes"));
            }
        });
    }
    // The counts belong to an account: once shown, they follow a change of account.
    ref.container().listen(currentUserIdProvider, cycles_.get(), [this](const QString&) {
        if (counted_) {
            platform::logFailure(recount(), QStringLiteral("Cambios pendientes"));
        }
    });
    return SyncEngineState{};
}

bool SyncEngine::cloudConfigured() const { return AppConfig::hasSupabase() && backend_ != nullptr; }

QString SyncEngine::sendingAccount() const
{
    std::optional<QString> session = backend_ ? backend_->sessionUserId() : std::nullopt;
    return session.value_or(container_->read(currentUserIdProvider));
}

QString SyncEngine::countStatement() { return QStringLiteral("SELECT owner, pending FROM sync_queue_counts"); }

QCoro::Task<SyncEngine::QueueCounts> SyncEngine::countQueue()
{
    // The account of each change, as the push reads it from the payload. A file opened for
    // reading only may lack the kept counts (it was last written by an earlier version): its
    // queue, which cannot grow, is counted from the index of that expression.
    const QString account = sendingAccount();
    const auto countOf = [&account](QueueCounts& counts, const platform::sql::SqlValue& owner) -> int& {
        const auto* text = std::get_if<QString>(&owner);
        if (std::holds_alternative<std::monostate>(owner)) {
            return counts.withoutOwner;
        }
        if (text && *text == account) {
            return counts.mine;
        }
        if (text && *text == QLatin1String(kLocalGuestUserId)) {
            return counts.guest;
        }
        return counts.others;
    };
    // One read (the engine may go while it waits): every change by account, from the counts the
    // queue keeps, and those set aside by account (from a partial index of them), which leave
    // their account's count.
    const QString owner = AppDatabase::queueOwnerExpression();
    const QString every = db_->isReadOnly()
                              ? QStringLiteral("SELECT %1, COUNT(*) FROM sync_queue GROUP BY 1").arg(owner)
                              : countStatement();
    const platform::sql::ResultSet rows = co_await db_->customSelect(
        QStringLiteral("SELECT *, 0 FROM (%1) UNION ALL SELECT %2, COUNT(*), 1 FROM sync_queue WHERE attempts < 0 "
                       "GROUP BY 1")
            .arg(every, owner));
    QueueCounts counts;
    QueueCounts aside;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const auto* n = std::get_if<qint64>(&rows.at(i, 1));
        const bool setAside = rows.at(i, 2) != platform::sql::SqlValue(qint64(0));
        countOf(setAside ? aside : counts, rows.at(i, 0)) += n ? static_cast<int>(*n) : 0;
    }
    counts.mine -= aside.mine;
    counts.guest -= aside.guest;
    counts.others -= aside.others;
    counts.withoutOwner -= aside.withoutOwner;
    counts.setAside = aside.mine + aside.guest + aside.others + aside.withoutOwner;
    co_return counts;
}

namespace {

SyncEngineState withCounts(SyncEngineState s, const SyncEngine::QueueCounts& counts)
{
    s.pendingCount = counts.mine;
    s.waitingForGuest = counts.guest;
    s.waitingForOthers = counts.others;
    s.withoutOwner = counts.withoutOwner;
    s.setAside = counts.setAside;
    return s;
}

}  // namespace

QCoro::Task<void> SyncEngine::recount()
{
    const platform::LifetimeGuard::Token self = lifetime();
    const QueueCounts counts = co_await countQueue();
    if (!self) {
        co_return;
    }
    counted_ = true;
    setState(withCounts(state(), counts));
}

QCoro::Task<void> SyncEngine::enqueue(QString entity, QString entityId, QString operation,
                                      std::optional<OrderedJson> payload)
{
    SyncQueueCompanion row;
    row.entity = entity;
    row.entityId = entityId;
    row.operation = operation;
    row.payload = payload ? std::optional<QString>(QString::fromStdString(payload->dump()))
                          : std::optional<QString>(std::nullopt);
    row.createdAt = Clock::now();
    const platform::LifetimeGuard::Token self = lifetime();
    co_await db_->insert(db_->syncQueue(), row);
    if (self) {
        co_await queued();
    }
}

QCoro::Task<void> SyncEngine::queued()
{
    const platform::LifetimeGuard::Token self = lifetime();
    co_await recount();
    if (!self) {
        co_return;
    }
    if (cloudConfigured()) {
        syncNow();  // runs on by itself; it records its own failures
    }
}

QCoro::Task<void> SyncEngine::syncNow()
{
    // The engine may go (its container disposed) while a cycle waits: after every wait nothing
    // of it is touched once it is gone.
    const platform::LifetimeGuard::Token self = lifetime();
    if (running_) {
        // Joins the one follow-up cycle: the running cycle ends first, then the follow-up.
        rerun_ = true;
        const quint64 target = finishedCycles_ + 2;
        const std::shared_ptr<Waiting> joined = joined_;
        while (finishedCycles_ < target) {
            CycleEnd end{joined.get()};
            co_await end;
            if (!self) {
                co_return;
            }
        }
        co_return;
    }
    running_ = true;
    const std::shared_ptr<Waiting> joined = joined_;
    do {
        rerun_ = false;
        co_await runCycle();
        if (!self) {
            wake(*joined);  // the engine went meanwhile: the cycle has ended, and so do they
            co_return;
        }
        ++finishedCycles_;
        emit cycles_->cycleEnded();
        // A request resumed here may end the engine before it returns.
        wake(*joined);
        if (!self) {
            wake(*joined);  // those that went back to wait for the next cycle
            co_return;
        }
    } while (rerun_);
    running_ = false;
}

QCoro::Task<void> SyncEngine::runCycle()
{
    if (!cloudConfigured() || !backend_->hasSession()) {
        setState(state().copyWith(SyncUiState::idle, std::nullopt, QStringLiteral("Modo local")));
        co_return;
    }
    const platform::LifetimeGuard::Token self = lifetime();
    try {
        const QList<platform::ConnectionKind> kinds = co_await connectivity_->checkConnectivity();
        if (!self) {
            co_return;
        }
        if (kinds.contains(platform::ConnectionKind::None)) {
            setState(state().copyWith(SyncUiState::offline));
            co_return;
        }
        setState(state().copyWith(SyncUiState::syncing));
        co_await pushQueue();
        if (!self) {
            co_return;
        }
        co_await pullRemote();
        if (!self) {
            co_return;
        }
        const QueueCounts counts = co_await countQueue();
        if (!self) {
            co_return;
        }
        SyncEngineState done;
        done.uiState = SyncUiState::idle;
        done.lastSyncAt = Clock::now();
        counted_ = true;
        setState(withCounts(done, counts));
    } catch (...) {
        if (!self) {
            co_return;
        }
        setState(state().copyWith(SyncUiState::error, std::nullopt, failureText(std::current_exception())));
    }
}

namespace {

// The attempts value of a change set aside: below every count of sends, so that neither a push
// nor a later change of its row (folded only into changes never sent) takes it.
constexpr qint64 kSetAside = -1;

// The cloud refuses the change itself, and would refuse it again: a malformed row, a conflict
// with its rules, too large. Not a refusal of the session or a passing trouble of the cloud.
bool refusedForGood(const platform::CloudTableFailure& failure)
{
    const int status = failure.status();
    return status == 400 || status == 409 || status == 413 || status == 422;
}

}  // namespace

QCoro::Task<void> SyncEngine::setAside(qint64 id, QString why)
{
    const auto& queue = db_->syncQueue();
    SyncQueueCompanion mark;
    mark.attempts = kSetAside;
    co_await db_->update(queue, mark, queue.id().equals(id));
    platform::debugLog(QStringLiteral("Cambio en cola apartado (") + QString::number(id) + QStringLiteral("): ") + why);
}

QCoro::Task<void> SyncEngine::pushQueue()
{
    const platform::LifetimeGuard::Token self = lifetime();
    const auto& queue = db_->syncQueue();
    const std::vector<SyncQueueData> rows = co_await db_->select(queue)
                                                .where(queue.attempts().isBiggerOrEqual(qint64(0)))
                                                .orderBy({queue.createdAt().asc(), queue.id().asc()})
                                                .get();
    if (!self) {
        co_return;
    }
    // The changes go out under the session's own account, whatever the rest of the program
    // believes at this moment.
    const QString userId = sendingAccount();
    for (const SyncQueueData& row : rows) {
        // A change that cannot be read is set aside, whoever made it: the changes after it go on.
        const auto decoded = [](const std::optional<QString>& payload) {
            OrderedJson body = OrderedJson::object();
            if (payload) {
                body = platform::parseJson(payload->toStdString());
            }
            return body;
        };
        const auto readable = [&row](const OrderedJson& body) {
            if (!body.is_object() || !platform::CloudClient::isValidName(row.entity())) {
                return false;
            }
            const auto owner = body.find(kQueueOwnerKey);
            return owner == body.end() || owner->is_string();
        };
        OrderedJson body = decoded(row.payload());
        if (!readable(body)) {
            co_await setAside(row.id(), QStringLiteral("no se puede leer"));
            if (!self) {
                co_return;
            }
            continue;
        }
        // A change made under another account waits, queued, until that account signs in again;
        // one of no recorded account (written before owners were recorded) is never sent, for no
        // account can be told to have made it.
        if (const auto owner = body.find(kQueueOwnerKey);
            owner == body.end() || QString::fromStdString(owner->get<std::string>()) != userId) {
            continue;
        }
        // A later change of the row may have been folded into it since the queue was read.
        const std::optional<Outgoing> outgoing = co_await takeForSending(row.id());
        if (!self) {
            co_return;
        }
        if (!outgoing) {
            continue;
        }
        body = decoded(outgoing->payload);
        if (!readable(body)) {
            co_await setAside(row.id(), QStringLiteral("no se puede leer"));
            if (!self) {
                co_return;
            }
            continue;
        }
        body.erase(kQueueOwnerKey);
        std::optional<QString> refusal;
        try {
            if (outgoing->operation == QLatin1String("delete")) {
                co_await backend_->deleteById(row.entity(), row.entityId());
            } else {
                body["user_id"] = userId.toStdString();
                body["updated_at"] = isoLocal(Clock::now()).toStdString();
                co_await backend_->upsert(row.entity(), std::move(body));
            }
        } catch (const platform::CloudTableFailure& failure) {
            if (!refusedForGood(failure)) {
                throw;
            }
            refusal = failure.message();
        }
        if (!self) {
            co_return;
        }
        if (refusal) {
            co_await setAside(row.id(), *refusal);
        } else {
            co_await db_->remove(queue, queue.id().equals(row.id()));
        }
        if (!self) {
            co_return;
        }
    }
}

QCoro::Task<std::optional<SyncEngine::Outgoing>> SyncEngine::takeForSending(qint64 id)
{
    const platform::LifetimeGuard::Token self = lifetime();
    const qint64 changed = co_await db_->customStatement(
        QStringLiteral("UPDATE sync_queue SET attempts = attempts + 1 WHERE id = ? AND attempts >= 0"), {id});
    if (changed == 0 || !self) {
        co_return std::nullopt;
    }
    // Nothing is folded into it from here on: it is read as it goes.
    const platform::sql::ResultSet marked = co_await db_->customSelect(
        QStringLiteral("SELECT operation, payload FROM sync_queue WHERE id = ?"), {id});
    if (marked.rowCount() == 0) {
        co_return std::nullopt;
    }
    Outgoing out;
    if (const auto* operation = std::get_if<QString>(&marked.at(0, 0))) {
        out.operation = *operation;
    }
    if (const auto* payload = std::get_if<QString>(&marked.at(0, 1))) {
        out.payload = *payload;
    }
    co_return out;
}

QCoro::Task<void> SyncEngine::pullRemote()
{
    const platform::LifetimeGuard::Token self = lifetime();
    const QString userId = container_->read(currentUserIdProvider);
    const auto& settings = db_->userSettings();
    const std::optional<UserSetting> stored =
        co_await db_->select(settings).where(settings.userId().equals(userId)).getSingleOrNull();
    if (!self) {
        co_return;
    }
    QDateTime last = QDateTime::fromSecsSinceEpoch(0).toLocalTime();
    if (stored && stored->lastSyncAt()) {
        last = *stored->lastSyncAt();
    }
    for (const char* table : kPulledTables) {
        const QString name = QString::fromLatin1(table);
        const OrderedJson rows = co_await backend_->select(
            name, {{QStringLiteral("user_id"), SyncBackend::Filter::Op::eq, userId},
                   {QStringLiteral("updated_at"), SyncBackend::Filter::Op::gt, isoLocal(last)}});
        if (!self) {
            co_return;
        }
        if (!rows.is_array()) {
            continue;
        }
        for (const auto& r : rows) {
            QString id;
            if (r.is_object() && r.contains("id")) {
                id = r["id"].is_string() ? QString::fromStdString(r["id"].get<std::string>())
                                         : QString::fromStdString(r["id"].dump());
            }
            platform::debugLog(QStringLiteral("Pulled ") + name + QLatin1Char(' ') + id);
        }
    }
    UserSettingsCompanion next;
    next.userId = userId;
    next.deviceId = QStringLiteral("windows-") + platform::uuidV4();
    next.lastSyncAt = std::optional<QDateTime>(Clock::now());
    co_await db_->upsert(settings, next);
}

}  // namespace plenora
