/*
 * Lists the user's goals and adds new ones. `addGoal` builds the insert for the goals table and an
 * outbox entry that carries the same id and a payload mirroring the inserted columns. It then
 * hands both to `writeQueued` in one list.
 */
#include "data/repositories/goal_repository.h"

#include "data/current_user.h"
#include "data/database_provider.h"
#include "data/repositories/repository_support.h"
#include "data/sync/sync_outbox.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"

namespace plenora {

using platform::OrderedJson;

namespace {
// An absent text becomes JSON null. Example: a goal without a category sends "category": null.
OrderedJson textOrNull(const std::optional<QString>& text) { return text ? jsonString(*text) : OrderedJson(); }
}  // namespace

GoalRepository::GoalRepository(AppDatabase& db, QString userId, SyncOutbox& sync)
    : db_(&db), userId_(std::move(userId)), sync_(&sync)
{
}

std::shared_ptr<platform::sql::LiveQuery<Goal>> GoalRepository::watchGoals()
{
    AppDatabase& db = requireDatabase(db_);
    const GoalsTable& t = db.goals();
    auto q = db.select(t);
    // There is no completion filter, so completed and open goals are listed alike.
    q.where(t.userId().equals(userId_)).orderBy({t.title().asc()});
    return q.watch();
}

QCoro::Task<void> GoalRepository::addGoal(QString title, GoalOptions options)
{
    // Keeps the repository alive across the `co_await` below.
    const auto self = keepAlive(*this);
    // The one id names both the row and its queue entry.
    const QString id = platform::uuidV4();
    AppDatabase& db = requireDatabase(db_);
    // The description is always absent on insert, and the payload sends null for it to match.
    const auto row = AppDatabase::insertStatement(
        db.goals(), GoalsCompanion::insert(id, userId_, platform::Clock::now(), QStringLiteral("pending"), title,
                                           {.description = std::optional<QString>(),
                                            .category = options.category,
                                            .imageUrl = options.imageUrl}));
    OrderedJson payload = OrderedJson::object();
    payload["id"] = jsonString(id);
    payload["title"] = jsonString(title);
    payload["category"] = textOrNull(options.category);
    payload["description"] = nullptr;
    payload["image_url"] = textOrNull(options.imageUrl);
    // The row and its outbox entry are passed as one statement list tagged "goals".
    co_await writeQueued(&db, sync_,
                         withQueued({row}, sync_->queueEntry(userId_, QStringLiteral("goals"), id,
                                                             QStringLiteral("insert"), std::move(payload))),
                         QStringLiteral("goals"));
}

const platform::Provider<std::shared_ptr<GoalRepository>> goalRepositoryProvider{
    "goalRepositoryProvider", [](platform::Ref& ref) {
        AppDatabase* db = ref.watch(databaseProvider);
        const QString userId = ref.watch(currentUserIdProvider);
        // The outbox comes from `syncOutbox(ref)`; the database and the user are watched, so a
        // change to either builds a new repository.
        return std::make_shared<GoalRepository>(*db, userId, syncOutbox(ref));
    }};

}  // namespace plenora
