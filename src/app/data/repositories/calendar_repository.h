#pragma once

#include "data/app_database.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace plenora {

class SyncOutbox;

// The user's year-less calendar events: listed per month and added (never changed here); each
// new event is queued for sync. Events imported from Google are listed too.
class CalendarRepository : public std::enable_shared_from_this<CalendarRepository> {
public:
    CalendarRepository(AppDatabase& db, QString userId, SyncOutbox& sync);

    const QString& userId() const { return userId_; }

    // The user's events of the month (0..11), by day of the month; live.
    std::shared_ptr<platform::sql::LiveQuery<CalendarEvent>> watchMonth(int month);
    // Inserts an event on day of month and queues it (the payload carries no start hour).
    QCoro::Task<void> addEvent(int day, int month, std::optional<int> startHour, QString title);

private:
    QPointer<AppDatabase> db_;
    QString userId_;
    SyncOutbox* sync_;
};

extern const platform::Provider<std::shared_ptr<CalendarRepository>> calendarRepositoryProvider;

}  // namespace plenora
