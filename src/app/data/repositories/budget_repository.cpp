#include "data/repositories/budget_repository.h"

#include "data/database_provider.h"
#include "data/repositories/repository_support.h"
#include "features/auth/auth_notifier.h"
#include "features/sync/sync_engine.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"

namespace plenora {

using nlohmann::ordered_json;

namespace {

const QString kTable = QStringLiteral("budget_entries");

ordered_json entryPayload(const QString& id, const QString& title, const QString& entryType)
{
    ordered_json payload = ordered_json::object();
    payload["id"] = jsonString(id);
    payload["title"] = jsonString(title);
    payload["entry_type"] = jsonString(entryType);
    return payload;
}

}  // namespace

BudgetRepository::BudgetRepository(AppDatabase& db, QString userId, SyncEngine& sync, std::shared_ptr<WriteLanes> lanes)
    : db_(&db), userId_(std::move(userId)), sync_(&sync), lanes_(std::move(lanes))
{
}

std::shared_ptr<platform::sql::LiveQuery<BudgetEntry>> BudgetRepository::watchMonth(int month)
{
    AppDatabase& db = requireDatabase(db_);
    const BudgetEntriesTable& t = db.budgetEntries();
    auto q = db.select(t);
    q.where(t.userId().equals(userId_) && t.atemporalMonth().equals(month))
        .orderBy({t.entryType().asc(), t.sortOrder().asc(), t.updatedAt().desc()});
    return q.watch();
}

QCoro::Task<void> BudgetRepository::addEntry(double amount, QString entryType, int month, QString title,
                                             BudgetEntryOptions options)
{
    const auto self = keepAlive(*this);
    const QString id = platform::uuidV4();
    BudgetEntriesCompanion c;
    c.id = id;
    c.userId = userId_;
    c.updatedAt = platform::Clock::now();
    c.syncStatus = QStringLiteral("pending");
    c.title = title;
    c.amount = amount;
    c.category = options.category;
    c.entryType = entryType;
    c.atemporalMonth = std::optional<qint64>(month);
    c.entryDate = options.entryDate;
    c.dueDate = std::optional<QDateTime>();
    c.cutOffDate = std::optional<QDateTime>();
    c.budgetedAmount = std::optional<double>();
    c.paidAmount = std::optional<double>();
    c.isPaid = false;
    c.goalTarget = options.goalTarget;
    c.savedTotal = options.savedTotal;
    c.sortOrder = qint64(options.sortOrder);
    AppDatabase& db = requireDatabase(db_);
    co_await writeQueued(&db, sync_,
                         {AppDatabase::insertStatement(db.budgetEntries(), c),
                          sync_->queueEntry(userId_, kTable, id, QStringLiteral("insert"),
                                            entryPayload(id, title, entryType))},
                         kTable);
}

QCoro::Task<void> BudgetRepository::updateEntry(BudgetEntry entry)
{
    const auto self = keepAlive(*this);
    BudgetEntriesCompanion c;
    c.updatedAt = platform::Clock::now();
    c.syncStatus = QStringLiteral("pending");
    c.title = entry.title();
    c.amount = entry.amount();
    c.category = entry.category();
    c.entryType = entry.entryType();
    c.entryDate = entry.entryDate();
    c.dueDate = entry.dueDate();
    c.cutOffDate = entry.cutOffDate();
    c.budgetedAmount = entry.budgetedAmount();
    c.paidAmount = entry.paidAmount();
    c.isPaid = entry.isPaid();
    c.goalTarget = entry.goalTarget();
    c.savedTotal = entry.savedTotal();
    c.sortOrder = entry.sortOrder();
    AppDatabase& db = requireDatabase(db_);
    const BudgetEntriesTable& t = db.budgetEntries();
    std::vector<platform::sql::SqlStatement> writes;
    if (auto row = AppDatabase::updateStatement(t, c, t.id().equals(entry.id()))) {
        writes.push_back(std::move(*row));
    }
    writes.push_back(sync_->queueEntry(userId_, kTable, entry.id(), QStringLiteral("update"),
                                       entryPayload(entry.id(), entry.title(), entry.entryType())));
    co_await writeQueued(&db, sync_, std::move(writes), kTable);
}

QCoro::Task<void> BudgetRepository::deleteEntry(QString id)
{
    const auto self = keepAlive(*this);
    AppDatabase& db = requireDatabase(db_);
    const BudgetEntriesTable& t = db.budgetEntries();
    co_await writeQueued(&db, sync_,
                         {AppDatabase::removeStatement(t, t.id().equals(id)),
                          sync_->queueEntry(userId_, kTable, id, QStringLiteral("delete"))},
                         kTable);
}

QCoro::Task<void> BudgetRepository::seedFixedTemplate(int month)
{
    const QString key = laneKey({QStringLiteral("budget_template"), userId_, QString::number(month)});
    return lanes_->run<void>(key, [self = keepAlive(*this), month]() { return self->seed(month); });
}

QCoro::Task<void> BudgetRepository::seed(int month)
{
    AppDatabase& db = requireDatabase(db_);
    const BudgetEntriesTable& t = db.budgetEntries();
    auto q = db.select(t);
    q.where(t.userId().equals(userId_) && t.atemporalMonth().equals(month) &&
            t.entryType().equals(QStringLiteral("fixed")));
    if (co_await q.count() > 0) {
        co_return;
    }
    for (const FixedExpenseTemplateRow& row : kFixedExpenseTemplate) {
        BudgetEntryOptions options;
        options.sortOrder = row.sortOrder;
        co_await addEntry(0, QStringLiteral("fixed"), month, QString::fromUtf8(row.title), options);
    }
}

const platform::Provider<std::shared_ptr<BudgetRepository>> budgetRepositoryProvider{
    "budgetRepositoryProvider", [](platform::Ref& ref) {
        AppDatabase* db = ref.watch(databaseProvider);
        const QString userId = ref.watch(currentUserIdProvider);
        return std::make_shared<BudgetRepository>(*db, userId, ref.readNotifier(syncEngineProvider),
                                                  ref.read(writeLanesProvider));
    }};

AsyncValue<std::vector<BudgetEntry>> BudgetMonthList::build(platform::Ref& ref)
{
    const std::shared_ptr<BudgetRepository>& repository = ref.watch(budgetRepositoryProvider);
    follow<BudgetEntry>(repository->watchMonth(month_), [](const std::vector<BudgetEntry>& rows) { return rows; });
    return loading();
}

const NotifierFamily<int, BudgetMonthList> budgetMonthProvider{"budgetMonthProvider"};

}  // namespace plenora
