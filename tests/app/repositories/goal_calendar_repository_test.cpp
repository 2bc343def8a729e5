/*
 * Tests the goal and calendar repositories through the shared fixture. Adding a goal or an event
 * writes a pending row for the current user with a UUIDv4 id stamped at frozenNow(), and queues an
 * insert whose payload holds only a fixed set of fields. The watch queries must list only the
 * current user's rows, in a fixed order.
 */
#include "data/repositories/calendar_repository.h"
#include "data/repositories/goal_repository.h"

#include "platform/system/uuid.h"
#include "repository_fixture.h"

namespace plenora::test {
namespace {

class GoalCalendarRepositoryTest : public RepositoryTest {
protected:
    GoalRepository& goals() { return *container->read(goalRepositoryProvider); }
    CalendarRepository& calendar() { return *container->read(calendarRepositoryProvider); }
};

TEST_F(GoalCalendarRepositoryTest, AddedGoalsAndTheirQueueEntries)
{
    struct Case {
        GoalRepository::GoalOptions options;
        const char* tail;  // the payload after the title
    };
    // Goal payloads list id, title, category, description and image_url in that order, with unset
    // options as JSON null.
    const Case cases[] = {
        {{}, R"("category":null,"description":null,"image_url":null})"},
        {{.category = QStringLiteral("Salud"), .imageUrl = QStringLiteral("/home/ana/Imágenes/playa.jpg")},
         R"("category":"Salud","description":null,"image_url":"/home/ana/Imágenes/playa.jpg"})"},
    };
    for (const Case& c : cases) {
        await(goals().addGoal(QStringLiteral("Correr \"10K\""), c.options));
        // queued().back() is the entry of the goal just added in this round.
        const Queued q = queued().back();
        EXPECT_EQ(q.entity, "goals");
        EXPECT_EQ(q.operation, "insert");
        // The quotes inside the title must appear escaped in the payload.
        EXPECT_EQ(q.payload, std::optional<QString>(QStringLiteral(R"({"id":"%1","title":"Correr \"10K\"",)").arg(q.entityId) +
                                                    QString::fromUtf8(c.tail)));

        const auto& t = db().goals();
        auto s = db().select(t);
        s.where(t.id().equals(q.entityId));
        const Goal g = *await(s.getSingleOrNull());
        EXPECT_TRUE(platform::isUuidV4(g.id()));
        EXPECT_EQ(g.userId(), kGuest);
        EXPECT_EQ(g.updatedAt(), frozenNow());
        EXPECT_EQ(g.syncStatus(), "pending");
        EXPECT_EQ(g.category(), c.options.category);
        EXPECT_EQ(g.imageUrl(), c.options.imageUrl);
        // Options not given stay NULL, and a new goal is not completed.
        EXPECT_FALSE(g.description() || g.targetMonth() || g.targetDate());
        EXPECT_FALSE(g.isCompleted());
    }
}

TEST_F(GoalCalendarRepositoryTest, GoalsAreTheUsersAllOfThemByTitle)
{
    const auto put = [this](const char* id, const QString& user, const char* title, bool done) {
        await(db().insert(db().goals(), GoalsCompanion::insert(QString::fromLatin1(id), user, frozenNow(), "pending",
                                                               QString::fromUtf8(title), {.isCompleted = done})));
    };
    // Includes a completed goal, a duplicate title, another user's goal and a title starting with
    // an accented letter.
    put("1", kGuest, "viajar", false);
    put("2", kGuest, "Ahorrar", true);
    put("3", kGuest, "viajar", false);
    put("4", QStringLiteral("ana"), "Bailar", false);
    put("5", kGuest, "Ópera", false);
    QStringList titles;
    for (const Goal& g : firstRows(goals().watchGoals())) {
        titles.append(g.title());
    }
    // Completed goals stay listed, duplicates are kept, ana's goal is left out, and "Ópera" sorts
    // after the lowercase titles.
    EXPECT_EQ(titles, (QStringList{"Ahorrar", "viajar", "viajar", "Ópera"}));
}

TEST_F(GoalCalendarRepositoryTest, AddedEventsAndTheirQueueEntries)
{
    for (const std::optional<int> hour : {std::optional<int>(9), std::optional<int>()}) {
        // Arguments are day 12, month 4, the optional hour and the title.
        await(calendar().addEvent(12, 4, hour, QStringLiteral("Dentista")));
        const Queued q = queued().back();
        // The payload has id, title, month and day only; the start hour is never sent.
        EXPECT_EQ(q, (Queued{"calendar_events", q.entityId, "insert",
                             QStringLiteral(R"({"id":"%1","title":"Dentista","atemporal_month":4,"atemporal_day":12})")
                                 .arg(q.entityId)}));
        const auto& t = db().calendarEvents();
        auto s = db().select(t);
        s.where(t.id().equals(q.entityId));
        const CalendarEvent e = *await(s.getSingleOrNull());
        EXPECT_TRUE(platform::isUuidV4(e.id()));
        EXPECT_EQ(e.userId(), kGuest);
        EXPECT_EQ(e.updatedAt(), frozenNow());
        EXPECT_EQ(e.syncStatus(), "pending");
        EXPECT_EQ(e.atemporalMonth(), 4);
        EXPECT_EQ(e.atemporalDay(), 12);
        // A given hour is stored, and a missing one stays NULL.
        EXPECT_EQ(e.startHour(), hour ? std::optional<qint64>(*hour) : std::nullopt);
        EXPECT_FALSE(e.description() || e.durationMinutes() || e.color() || e.googleEventId());
    }
}

TEST_F(GoalCalendarRepositoryTest, AMonthListsTheUsersEventsOfThatMonthByDay)
{
    // A month with no events lists nothing.
    EXPECT_TRUE(firstRows(calendar().watchMonth(7)).empty());
    const auto put = [this](const char* id, const QString& user, int month, int day, std::optional<QString> google) {
        await(db().insert(db().calendarEvents(),
                          CalendarEventsCompanion::insert(QString::fromLatin1(id), user, frozenNow(), "pending",
                                                          QStringLiteral("e"), month, day, {.googleEventId = google})));
    };
    put("late", kGuest, 7, 30, std::nullopt);
    put("google", kGuest, 7, 2, QStringLiteral("g-1"));
    put("theirs", QStringLiteral("ana"), 7, 5, std::nullopt);
    put("august", kGuest, 8, 1, std::nullopt);
    await(calendar().addEvent(15, 7, 10, QStringLiteral("Cumpleaños")));
    QStringList days;
    for (const CalendarEvent& e : firstRows(calendar().watchMonth(7))) {
        days.append(QString::number(e.atemporalDay()));
    }
    // Events linked to a Google event id are listed too; ana's July event and the August one are
    // not, and the list runs by day.
    EXPECT_EQ(days, (QStringList{"2", "15", "30"}));
}

}  // namespace
}  // namespace plenora::test
