/*
 * Reads and saves one plan row per user and year-less day. dayQuery is shared by getPlan,
 * watchPlan and the save's own read, so all of them pick the same row when a file holds several. A
 * save goes through savePlan onto a WriteLanes lane keyed by table, user, month and day, and then
 * writePlan reads the stored row and builds its upsert inside one database job. That upsert merges
 * the given PlanChanges over the stored values and queues an outbox "insert" for the row's id.
 * DailyWellnessStream follows the live day query and maps its rows to a DailyWellness.
 */
#include "data/repositories/daily_plan_repository.h"

#include "data/current_user.h"
#include "data/database_provider.h"
#include "data/repositories/repository_support.h"
#include "data/sync/sync_outbox.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"

namespace plenora {

using platform::OrderedJson;

DailyPlanRepository::DailyPlanRepository(AppDatabase& db, QString userId, SyncOutbox& sync,
                                         std::shared_ptr<WriteLanes> lanes)
    : db_(&db), userId_(std::move(userId)), sync_(&sync), lanes_(std::move(lanes))
{
}

platform::sql::SelectQuery<DailyPlansTable> DailyPlanRepository::dayQuery(int month, int day) const
{
    AppDatabase& db = requireDatabase(db_);
    const DailyPlansTable& t = db.dailyPlans();
    auto q = db.select(t);
    // Newest updatedAt first, and the row id order settles rows with the same stamp, so every read
    // picks the same row.
    q.where(t.userId().equals(userId_) && t.atemporalMonth().equals(month) && t.atemporalDay().equals(day))
        .orderBy({t.updatedAt().desc(), t.rowIdDesc()})
        .limit(1);
    return q;
}

QCoro::Task<std::optional<DailyPlan>> DailyPlanRepository::getPlan(int month, int day)
{
    // With the limit of 1 the query gives at most one row.
    co_return co_await dayQuery(month, day).getSingleOrNull();
}

std::shared_ptr<platform::sql::LiveQuery<DailyPlan>> DailyPlanRepository::watchPlan(int month, int day)
{
    return dayQuery(month, day).watch();
}

QCoro::Task<std::vector<DailyPlan>> DailyPlanRepository::getPlansForDays(int month, QList<int> days)
{
    // An empty list returns at once, so no query is ever built with an empty isIn list.
    if (days.isEmpty()) {
        co_return std::vector<DailyPlan>();
    }
    co_return co_await plansForDaysQuery(month, days).get();
}

platform::sql::SelectQuery<DailyPlansTable> DailyPlanRepository::plansForDaysQuery(int month,
                                                                                 const QList<int>& days) const
{
    AppDatabase& db = requireDatabase(db_);
    const DailyPlansTable& t = db.dailyPlans();
    // Days are widened to qint64 for isIn; a day listed twice still matches each row once, since
    // it only filters.
    std::vector<qint64> listed(days.begin(), days.end());
    auto q = db.select(t);
    q.where(t.userId().equals(userId_) && t.atemporalMonth().equals(month) && t.atemporalDay().isIn(listed));
    return q;
}

QCoro::Task<void> DailyPlanRepository::savePlan(int day, int month, PlanChanges changes)
{
    // The key holds user, month and day, so saves of other days or users do not wait on this one.
    const QString key = laneKey({QStringLiteral("daily_plans"), userId_, QString::number(month), QString::number(day)});
    // The lambda holds self and its own copy of changes; the lane calls it once earlier saves
    // under the same key have ended.
    return lanes_->run<void>(key, [self = keepAlive(*this), day, month, changes]() {
        return self->writePlan(day, month, changes);
    });
}

QCoro::Task<void> DailyPlanRepository::saveWellness(int day, int month, DailyWellness wellness)
{
    PlanChanges changes;
    changes.wellness = std::move(wellness);
    // timeBlocks, eisenhower and paraManana stay unset, so the stored values are kept.
    return savePlan(day, month, std::move(changes));
}

QCoro::Task<void> DailyPlanRepository::writePlan(int day, int month, PlanChanges changes)
{
    AppDatabase& db = requireDatabase(db_);
    // The day's row keeps its id; a new one takes this.
    const QString newId = platform::uuidV4();
    const QDateTime now = platform::Clock::now();
    // The row id is known only after the read inside the job, so the outbox entry is completed
    // later through forRow(id). Its payload carries only id, month and day.
    const QueuedForRow queued =
        queuedForRow(*sync_, userId_, QStringLiteral("daily_plans"), QStringLiteral("insert"), [&](const QString& id) {
            OrderedJson payload = OrderedJson::object();
            payload["id"] = jsonString(id);
            payload["atemporal_month"] = month;
            payload["atemporal_day"] = day;
            return payload;
        });
    // The day as stored and what goes over it: read and written in one job and one transaction.
    co_await writeQueuedAfterReading(
        &db, sync_,
        [read = dayQuery(month, day), &table = db.dailyPlans(), userId = userId_, day, month, changes, newId, now,
         queued](platform::sql::Connection& connection) mutable {
            // The read runs on the job's own connection, right before the upsert, so it sees what
            // the write replaces.
            const std::optional<DailyPlan> current = single(read.readOn(connection));
            // Keeping the stored id makes the upsert overwrite that row instead of adding a second
            // one for the day.
            const QString id = current ? current->id() : newId;
            // Reads a text column of the stored row through a member-function pointer; it gives
            // nullopt on a new row.
            const auto stored = [&current](auto field) -> std::optional<QString> {
                return current ? ((*current).*field)() : std::nullopt;
            };

            DailyPlansCompanion c;
            c.id = id;
            c.userId = userId;
            c.updatedAt = now;
            c.syncStatus = QStringLiteral("pending");
            c.atemporalMonth = qint64(month);
            c.atemporalDay = qint64(day);
            c.timeBlocks = changes.timeBlocks ? std::optional<QString>(jsonText(*changes.timeBlocks))
                                              : stored(&DailyPlan::timeBlocks);
            c.eisenhower = changes.eisenhower ? std::optional<QString>(jsonText(*changes.eisenhower))
                                              : stored(&DailyPlan::eisenhower);
            c.paraManana = changes.paraManana ? std::optional<QString>(jsonText(*changes.paraManana))
                                              : stored(&DailyPlan::paraManana);
            // PlanChanges never carries these three columns, so they are copied as stored.
            c.amTasks = stored(&DailyPlan::amTasks);
            c.pmTasks = stored(&DailyPlan::pmTasks);
            c.notes = stored(&DailyPlan::notes);
            // wellnessFrom gets the stored record, or the empty one on a new row, and its result
            // replaces any wellness that was given.
            if (changes.wellnessFrom) {
                changes.wellness = changes.wellnessFrom(DailyWellness::fromPlan(current));
            }
            if (changes.wellness) {
                const DailyWellness& w = *changes.wellness;
                OrderedJson lines = OrderedJson::array();
                // All gratitude lines are written as a JSON array of strings, not only the first
                // three.
                for (const QString& line : w.gratitude()) {
                    lines.push_back(jsonString(line));
                }
                c.skincareAm = w.skincareAm();
                c.skincarePm = w.skincarePm();
                c.hydrationGlasses = qint64(w.hydrationGlasses());
                c.gratitudeJson = std::optional<QString>(jsonText(lines));
                c.brainDump = std::optional<QString>(w.brainDump());
            } else {
                // With no wellness given, each field keeps the stored value; on a new row it falls
                // back to false, 0 glasses or no text.
                c.skincareAm = current ? current->skincareAm() : false;
                c.skincarePm = current ? current->skincarePm() : false;
                c.hydrationGlasses = current ? current->hydrationGlasses() : qint64(0);
                c.gratitudeJson = stored(&DailyPlan::gratitudeJson);
                c.brainDump = stored(&DailyPlan::brainDump);
            }
            // mood stays absent: no save ever touches it.
            return withQueued({AppDatabase::upsertStatement(table, c)}, queued.forRow(id));
        },
        QStringLiteral("daily_plans"));
}

// Gives the first row, which with dayQuery's limit is the only one; an empty list gives none.
std::optional<DailyPlan> DailyPlanRepository::single(const std::vector<DailyPlan>& rows)
{
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.front();
}

const platform::Provider<std::shared_ptr<DailyPlanRepository>> dailyPlanRepositoryProvider{
    "dailyPlanRepositoryProvider", [](platform::Ref& ref) {
        AppDatabase* db = ref.watch(databaseProvider);
        const QString userId = ref.watch(currentUserIdProvider);
        return std::make_shared<DailyPlanRepository>(*db, userId, syncOutbox(ref), ref.read(writeLanesProvider));
    }};

AsyncValue<DailyWellness> DailyWellnessStream::build(platform::Ref& ref)
{
    const std::shared_ptr<DailyPlanRepository>& repository = ref.watch(dailyPlanRepositoryProvider);
    // Each result of the live query is mapped through single and fromPlan; a day with no row
    // yields the empty record.
    follow<DailyPlan>(repository->watchPlan(key_.month, key_.day), [](const std::vector<DailyPlan>& rows) {
        return DailyWellness::fromPlan(DailyPlanRepository::single(rows));
    });
    // The value starts as loading and is then replaced by what follow delivers.
    return loading();
}

const NotifierFamily<DayKey, DailyWellnessStream> dailyWellnessStreamProvider{"dailyWellnessStreamProvider"};

}  // namespace plenora
