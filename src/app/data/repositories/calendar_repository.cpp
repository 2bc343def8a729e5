/*
 * Lists a user's year-less calendar events per month and adds new ones. The repository holds a
 * guarded database pointer, the user id and the sync outbox, and both methods get the database
 * through requireDatabase before they build any statement. addEvent builds the event row and its
 * outbox entry and hands them to writeQueued as one statement list. The provider watches the
 * database and the current user id, so a change to either gives a new repository.
 */
#include "data/repositories/calendar_repository.h"

#include "data/current_user.h"
#include "data/database_provider.h"
#include "data/repositories/repository_support.h"
#include "data/sync/sync_outbox.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"

namespace plenora {

using platform::OrderedJson;

CalendarRepository::CalendarRepository(AppDatabase& db, QString userId, SyncOutbox& sync)
    : db_(&db), userId_(std::move(userId)), sync_(&sync)
{
}

std::shared_ptr<platform::sql::LiveQuery<CalendarEvent>> CalendarRepository::watchMonth(int month)
{
    AppDatabase& db = requireDatabase(db_);
    const CalendarEventsTable& t = db.calendarEvents();
    auto q = db.select(t);
    // Events are ordered by day alone, so events on the same day come back in no set order.
    q.where(t.userId().equals(userId_) && t.atemporalMonth().equals(month)).orderBy({t.atemporalDay().asc()});
    return q.watch();
}

QCoro::Task<void> CalendarRepository::addEvent(int day, int month, std::optional<int> startHour, QString title)
{
    // self is a local, so it is held for the whole coroutine, past the co_await below.
    const auto self = keepAlive(*this);
    const QString id = platform::uuidV4();
    AppDatabase& db = requireDatabase(db_);
    // The companion takes qint64; no start hour stays nullopt, so the row stores no hour.
    const std::optional<qint64> hour = startHour ? std::optional<qint64>(*startHour) : std::nullopt;
    // The row is stamped with the current time and "pending"; description, duration and color are
    // left empty.
    const auto row = AppDatabase::insertStatement(
        db.calendarEvents(), CalendarEventsCompanion::insert(id, userId_, platform::Clock::now(), QStringLiteral("pending"), title,
                                                       month, day,
                                                       {.description = std::optional<QString>(),
                                                        .startHour = hour,
                                                        .durationMinutes = std::optional<qint64>(),
                                                        .color = std::optional<QString>()}));
    OrderedJson payload = OrderedJson::object();
    payload["id"] = jsonString(id);
    payload["title"] = jsonString(title);
    payload["atemporal_month"] = month;
    payload["atemporal_day"] = day;
    // The outbox entry uses the same uuid as the inserted row, and the table name goes both to the
    // entry and to writeQueued.
    co_await writeQueued(&db, sync_,
                         withQueued({row}, sync_->queueEntry(userId_, QStringLiteral("calendar_events"), id,
                                                             QStringLiteral("insert"), std::move(payload))),
                         QStringLiteral("calendar_events"));
}

const platform::Provider<std::shared_ptr<CalendarRepository>> calendarRepositoryProvider{
    "calendarRepositoryProvider", [](platform::Ref& ref) {
        AppDatabase* db = ref.watch(databaseProvider);
        const QString userId = ref.watch(currentUserIdProvider);
        return std::make_shared<CalendarRepository>(*db, userId, syncOutbox(ref));
    }};

}  // namespace plenora
