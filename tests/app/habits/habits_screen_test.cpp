/*
 * Checks the habits page at two levels: first the static rules of HabitsScreenState and
 * weekStart(), called directly, then a whole HabitsScreen built over the repository fixture's
 * database. Page tests insert habit rows straight into the database, open the screen as a child of
 * a fixed-size window and poll the widgets with waitUntil until the live lists reach them. Ticks
 * are made by clicking HabitCheckCell widgets and read back from the habit log table ordered by
 * loggedAt, so stored rows and shown cells are checked against each other. The clock and time zone
 * are global; tests that change them set Europe/Madrid back and reset the clock at the end, so
 * later tests start from the default.
 */
#include "features/habits/habits_screen.h"

#include "app/repositories/repository_fixture.h"
#include "core/theme/themed_label.h"
#include "data/repositories/habit_repository.h"
#include "features/habits/week_start.h"
#include "platform/ui/dialogs.h"
#include "shared/widgets/habit_check_cell.h"
#include "shared/widgets/habit_week_row.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/progress_ring.h"
#include "support/settle.h"

#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace plenora::test {
namespace {

// --- pure rules ------------------------------------------------------------------------------

TEST(HabitsScreenState, ParseColorReadsNumberSignAndSixHexDigitsElseMint)
{
    // A null text and every text that fails the parse give the same fallback colour; expected
    // values are whole ARGB words, compared against rgba().
    struct Case {
        std::optional<QString> text;
        QRgb expected;
    };
    const Case cases[] = {
        {std::nullopt, 0xFFB8E0D2},
        {QStringLiteral("123abc"), 0xFFB8E0D2},   // no number sign, a letter
        {QStringLiteral("#GG0000"), 0xFFB8E0D2},  // not hexadecimal
        {QStringLiteral(""), 0xFFB8E0D2},
        {QStringLiteral("#"), 0x000000FF},        // "0xFF" alone reads as 255
        {QStringLiteral("#FF0000"), 0xFFFF0000},
        {QStringLiteral("#c9b8e8"), 0xFFC9B8E8},
    };
    for (const Case& c : cases) {
        // value_or("null") only labels the case in the failure output.
        EXPECT_EQ(HabitsScreenState::parseColor(c.text).rgba(), c.expected) << c.text.value_or("null").toStdString();
    }
}

// Builds a Habit in memory with the id reused as its title, so a test only names the id and the
// type; the user id is a fixed one-letter value.
Habit habit(const QString& id, const QString& type)
{
    Habit::Fields f;
    f.id = id;
    f.userId = QStringLiteral("u");
    f.title = id;
    f.habitType = type;
    return Habit(f);
}

// The log id joins the habit id and the day, so two logs made here for the same habit and day
// share an id; calcProgress still counts both, as the test below shows.
HabitLog log(const QString& habitId, int day, bool completed = true)
{
    HabitLog::Fields f;
    f.id = habitId + QString::number(day);
    f.habitId = habitId;
    f.completed = completed;
    f.dayOfWeek = day;
    return HabitLog(f);
}

TEST(HabitsScreenState, ProgressCountsCompletedLogsOfShownHabitsClampedToOne)
{
    // Two habits listed under the daily chip over seven days give 14 possible ticks, the
    // denominator of every share below.
    const std::vector<Habit> two{habit("a", "daily"), habit("b", "checkbox")};
    std::vector<HabitLog> full;
    for (int d = 0; d < 7; ++d) {
        full.push_back(log("a", d));
        full.push_back(log("b", d));
    }
    // An empty habit list gives 0 instead of dividing by zero.
    EXPECT_DOUBLE_EQ(HabitsScreenState::calcProgress({}, full), 0.0);
    EXPECT_DOUBLE_EQ(HabitsScreenState::calcProgress(two, full), 1.0);
    std::vector<HabitLog> stray = full;
    stray.push_back(log("a", 3));  // a second log of a ticked day
    // Fifteen completed logs over 14 slots would give 15/14; the result is clamped to 1.
    EXPECT_DOUBLE_EQ(HabitsScreenState::calcProgress(two, stray), 1.0);
    // Logs of other habits and open logs do not count; a duplicate day does.
    const std::vector<HabitLog> some{log("a", 0), log("a", 0), log("b", 1, false), log("zz", 2)};
    // Only the two log("a", 0) count: the open log of b and the log of the unlisted habit zz are
    // skipped, giving 2 of 14.
    EXPECT_DOUBLE_EQ(HabitsScreenState::calcProgress(two, some), 2.0 / 14.0);

    const std::vector<Habit> mixed{habit("a", "daily"), habit("b", "checkbox"), habit("c", "am_pm"),
                                   habit("d", "weekly")};
    auto ids = [](const std::vector<Habit>& hs) {
        QStringList out;
        for (const Habit& h : hs) {
            out << h.id();
        }
        return out;
    };
    // The daily chip lists both the daily and the checkbox habits; am_pm lists only its own type,
    // and a type that no habit has gives an empty list.
    EXPECT_EQ(ids(HabitsScreenState::shownHabits(mixed, "daily")), QStringList({"a", "b"}));
    EXPECT_EQ(ids(HabitsScreenState::shownHabits(mixed, "am_pm")), QStringList({"c"}));
    EXPECT_EQ(ids(HabitsScreenState::shownHabits(mixed, "spiritual")), QStringList());
}

TEST(WeekStart, StepsBackWholeDaysFromTodayAtMidnight)
{
    struct Case {
        const char* zone;
        QDate today;
        QTime time;
        const char* expected;  // local to the zone
    };
    const Case cases[] = {
        {"Europe/Madrid", QDate(2025, 6, 16), QTime(9, 15), "2025-06-16 00:00"},   // a Monday
        {"Europe/Madrid", QDate(2025, 6, 22), QTime(23, 59), "2025-06-16 00:00"},  // a Sunday
        {"Europe/Madrid", QDate(2025, 6, 18), QTime(0, 0), "2025-06-16 00:00"},
        // Cairo moves to summer time on Friday 26 April 2024 at midnight: five 24-hour steps
        // back from Saturday 00:00 land an hour before Monday, and on the way back in the
        // autumn (Friday 1 November 2024) an hour after it.
        {"Africa/Cairo", QDate(2024, 4, 27), QTime(12, 0), "2024-04-21 23:00"},
        {"Africa/Cairo", QDate(2024, 11, 2), QTime(8, 0), "2024-10-28 01:00"},
    };
    for (const Case& c : cases) {
        // The zone is set before now is built, so the LocalTime date-time below is read in that
        // zone.
        platform::Clock::setTimeZone(c.zone);
        const QDateTime now(c.today, c.time, Qt::LocalTime);
        platform::Clock::setFixed(now);
        const QDateTime start = weekStart();
        EXPECT_EQ(start.toLocalTime().toString("yyyy-MM-dd HH:mm"), c.expected) << c.zone << ' ' << c.today.toString().toStdString();
        // Whatever offset change lies between, the start must be a whole number of 24-hour steps
        // before today's local midnight.
        EXPECT_EQ(start.msecsTo(QDateTime(c.today, QTime(0, 0), Qt::LocalTime)) % (24LL * 3600 * 1000), 0);
    }
    // Puts the shared zone back to the default and undoes the fixed clock for the tests that
    // follow.
    platform::Clock::setTimeZone("Europe/Madrid");
    platform::Clock::reset();
}

// --- the page --------------------------------------------------------------------------------

class HabitsScreenTest : public RepositoryTest {
protected:
    // Each test gets a fresh parent widget; screens are created as its children, so dropping it in
    // TearDown deletes them before the fixture tears down the database they read.
    void SetUp() override
    {
        RepositoryTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
    }
    void TearDown() override
    {
        window.reset();
        RepositoryTest::TearDown();
    }

    // The repository comes from the fixture's provider container, so it shares the test database.
    HabitRepository& repo() { return *container->read(habitRepositoryProvider); }

    // Writes the row straight into the habits table, with status pending and the frozen time,
    // without going through the repository; the colour stays null unless one is given.
    void putHabit(const QString& id, const QString& title, const QString& type, std::optional<QString> color = {})
    {
        await(db().insert(db().habits(), HabitsCompanion::insert(id, repo().userId(), frozenNow(),
                                                                 QStringLiteral("pending"), title,
                                                                 {.color = color, .habitType = type})));
    }

    // Only the window is shown, which shows the screen too; callers wait for the rows, since the
    // habits arrive asynchronously.
    HabitsScreen* open()
    {
        auto* screen = new HabitsScreen(*container, window.get());
        screen->resize(window->size());
        window->show();
        return screen;
    }

    std::vector<HabitLog> logs()
    {
        // Ordered by loggedAt so that index 0 is the earliest stored tick.
        const auto& t = db().habitLogs();
        return await(db().select(t).orderBy({t.loggedAt().asc()}).get());
    }

    std::vector<Habit> habits()
    {
        // Ordered by title so the results come back alphabetically.
        const auto& t = db().habits();
        return await(db().select(t).orderBy({t.title().asc()}).get());
    }

    // Closes the page and the database and opens both again over the same file.
    void restart()
    {
        // Replacing the window first deletes the old page, so nothing still reads the container or
        // database while they are torn down.
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
        // The container is dropped before the database is closed, so no provider holds a database
        // that is closing.
        container.reset();
        await(database->close());
        // Reopens the same file in the fixture's directory, so everything written before the
        // restart must be found again.
        database = std::make_unique<AppDatabase>(dir.file(QStringLiteral("plenora.sqlite")));
        AppDatabase* raw = database.get();
        container = std::make_unique<platform::ProviderContainer>();
        // The override hands out a raw pointer; the database unique_ptr owns it and must outlive
        // this container.
        container->overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
    }

    // Returns the first Dialog child of the window, or null until the add dialog appears.
    platform::ui::Dialog* dialog() { return window->findChild<platform::ui::Dialog*>(); }

    // Opens the add dialog, types a title, picks a type and presses a button (or Escape).
    void runAddDialog(HabitsScreen* screen, const QString& title, int typeIndex, const QString& button)
    {
        // addHabit is started here and awaited only after the dialog is answered, because the task
        // waits on the user's answer.
        QCoro::Task<void> task = screen->addHabit();
        ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
        platform::ui::Dialog* d = dialog();
        d->findChild<QLineEdit*>()->setText(title);
        // A negative index keeps the combo's default type.
        if (typeIndex >= 0) {
            d->findChild<QComboBox*>()->setCurrentIndex(typeIndex);
        }
        // An empty button text means no button: the dialog is dismissed instead.
        if (button.isEmpty()) {
            d->dismiss();
        } else {
            // Clicks each action button whose text matches the name given.
            for (QPushButton* b : d->actionButtons()) {
                if (b->text() == button) {
                    b->click();
                }
            }
        }
        await(std::move(task));
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(HabitsScreenTest, ListsCheckboxHabitsUnderDiariosAndNamesTheTypeWhenEmpty)
{
    putHabit("h1", "Agua", "checkbox", QStringLiteral("#FF0000"));
    putHabit("h2", "Leer", "daily");
    putHabit("h3", "Meditar", "spiritual");
    putHabit("h4", "Otro", "weekly");
    HabitsScreen* screen = open();
    // Only the checkbox and daily habits appear under Diarios; the spiritual and weekly ones are
    // left out.
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 2; }));
    EXPECT_EQ(screen->rows()[0]->titleLabel()->text(), "Agua");
    EXPECT_EQ(screen->rows()[0]->cell(0)->color().rgba(), 0xFFFF0000);
    // Leer has no stored colour, so its cells use the same fallback that parseColor gives for
    // null.
    EXPECT_EQ(screen->rows()[1]->cell(0)->color().rgba(), 0xFFB8E0D2);
    EXPECT_EQ(screen->countLabel()->text(), "2 hábitos activos");
    EXPECT_EQ(screen->typeLabel()->text(), "Diarios");
    EXPECT_FALSE(screen->isEmptyShown());
    EXPECT_TRUE(screen->chips()[0]->isSelected());

    screen->chips()[1]->setFocus();
    screen->selectType("am_pm");
    ASSERT_TRUE(waitUntil([&] { return screen->rows().empty(); }));
    EXPECT_TRUE(screen->isEmptyShown());
    EXPECT_EQ(screen->emptyText()->text(), "Añade tu primer hábito AM/PM con +");
    EXPECT_EQ(screen->countLabel()->text(), "0 hábitos activos");
    // With no habits shown the ring reads 0%, as calcProgress gives for an empty list.
    EXPECT_EQ(screen->ring()->percentageText(), "0%");
    EXPECT_TRUE(screen->chips()[1]->isSelected());
    EXPECT_FALSE(screen->chips()[0]->isSelected());

    screen->selectType("spiritual");
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1; }));
    EXPECT_EQ(screen->rows()[0]->titleLabel()->text(), "Meditar");
}

TEST_F(HabitsScreenTest, ATickIsStoredAtWholeDaysFromTheWeekStartAndShownFromTheLiveList)
{
    putHabit("h1", "Agua", "daily");
    HabitsScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1; }));
    // The cell index is the day counted from the week start; 6 is the last day of the week.
    HabitCheckCell* sunday = screen->rows()[0]->cell(6);
    ASSERT_FALSE(sunday->value());

    sunday->click();
    // The cell turns on only once the stored log comes back through the live list, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return screen->rows()[0]->cell(6)->value(); }));
    std::vector<HabitLog> stored = logs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].habitId(), "h1");
    EXPECT_EQ(stored[0].dayOfWeek(), std::optional<qint64>(6));
    // The stored time is the week start plus six whole 24-hour steps, not a local calendar date.
    EXPECT_EQ(stored[0].loggedAt(), weekStart().addMSecs(6LL * 24 * 3600 * 1000));
    // One tick of seven possible is 14.28…, shown as 14%.
    EXPECT_EQ(screen->ring()->percentageText(), "14%");  // 1 of 7

    // Clicking a ticked cell deletes its log rather than storing an open one, so the table ends up
    // empty.
    screen->rows()[0]->cell(6)->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->rows()[0]->cell(6)->value(); }));
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(screen->ring()->percentageText(), "0%");
}

// Where the clock changes mid-week (Jerusalem, Friday 28 March 2025 at 02:00) the ticks keep
// the 24-hour steps of their week start, yet every tick shows on the day it was ticked, on any
// later day of that week: the grid places a tick by its day of the week, and the week read (7 ×
// 24 hours from the start of that day) holds every tick of the week whenever it was made.
TEST_F(HabitsScreenTest, TicksOfAWeekWithAMidWeekClockChangeShowOnTheirDays)
{
    platform::Clock::setTimeZone("Asia/Jerusalem");
    putHabit("h1", "Agua", "daily");
    // Each opening is at 10:00 local time, well clear of the 02:00 change.
    auto at = [](QDate d) { return QDateTime(d, QTime(10, 0), Qt::LocalTime); };
    auto shownOn = [&](QDate today) {
        platform::Clock::setFixed(at(today));
        auto* screen = open();
        EXPECT_TRUE(waitUntil([&] { return screen->rows().size() == 1; }));
        return screen;
    };
    const struct {
        QDate today;
        int day;
    } ticks[] = {{QDate(2025, 3, 24), 0}, {QDate(2025, 3, 25), 5}, {QDate(2025, 3, 28), 4},
                 {QDate(2025, 3, 29), 3}, {QDate(2025, 3, 30), 6}};
    QList<int> ticked;
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.today.toString(Qt::ISODate).toStdString());
        HabitsScreen* screen = shownOn(t.today);
        ASSERT_FALSE(screen->rows().isEmpty());
        screen->rows()[0]->cell(t.day)->click();
        ticked << t.day;
        // After each click every column must match the set ticked so far, so ticks from earlier
        // openings stay on their own days.
        ASSERT_TRUE(waitUntil([&] {
            for (int d = 0; d < 7; ++d) {
                if (screen->rows()[0]->cell(d)->value() != ticked.contains(d)) {
                    return false;
                }
            }
            return true;
        })) << "ticked " << ticked.size();
        // Each screen is deleted before the next one is opened under the next fixed clock.
        delete screen;
    }
    ASSERT_EQ(logs().size(), 5u);
    // The next Monday starts a week of its own.
    HabitsScreen* next = shownOn(QDate(2025, 3, 31));
    // Waits for the pending database work, so the empty cells are checked after the week's logs
    // were read and not before.
    settle(db());  // the week's logs have been read
    for (int d = 0; d < 7; ++d) {
        EXPECT_FALSE(next->rows()[0]->cell(d)->value()) << d;
    }
    // Restores the default zone and the real clock for later tests.
    platform::Clock::setTimeZone("Europe/Madrid");
    platform::Clock::reset();
}

TEST_F(HabitsScreenTest, ATickAfterTheWeekTurnedShowsTheNewWeek)
{
    putHabit("h1", "Agua", "daily");
    HabitsScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1; }));
    screen->rows()[0]->cell(6)->click();
    ASSERT_TRUE(waitUntil([&] { return screen->rows()[0]->cell(6)->value(); }));

    // The clock moves a full week on without reopening the page; the next click must use the new
    // week start.
    platform::Clock::advance(std::chrono::hours(24 * 7));
    screen->rows()[0]->cell(0)->click();
    ASSERT_TRUE(waitUntil([&] {
        return screen->rows()[0]->cell(0)->value() && !screen->rows()[0]->cell(6)->value();
    }));
    const std::vector<HabitLog> stored = logs();
    ASSERT_EQ(stored.size(), 2u);
    // The second tick is day 0 of the new week, so it lands exactly on the new start.
    EXPECT_EQ(stored[1].loggedAt(), weekStart());
    // The first tick, six days after the old start, now sits one day before the new start, since
    // the clock moved seven days.
    EXPECT_EQ(stored[0].loggedAt(), weekStart().addMSecs(-24LL * 3600 * 1000));
}

TEST_F(HabitsScreenTest, TheAddDialogStoresATrimmedTitleUnderTheChosenTypeOnly)
{
    HabitsScreen* screen = open();
    // A blank title with Guardar, then Cancelar, then a dismissal: none of the three stores a
    // habit.
    runAddDialog(screen, "   ", -1, "Guardar");
    runAddDialog(screen, "Correr", -1, "Cancelar");
    runAddDialog(screen, "Correr", -1, "");
    EXPECT_TRUE(habits().empty());

    // Index 2 of the type combo stores spiritual, and the surrounding spaces are trimmed.
    runAddDialog(screen, "  Rezar  ", 2, "Guardar");
    // Index -1 keeps the combo's default, which stores daily.
    runAddDialog(screen, "Agua", -1, "Guardar");
    const std::vector<Habit> stored = habits();
    ASSERT_EQ(stored.size(), 2u);
    // habits() sorts by title, so Agua comes before Rezar.
    EXPECT_EQ(stored[0].title(), "Agua");
    EXPECT_EQ(stored[0].habitType(), "daily");
    EXPECT_EQ(stored[1].title(), "Rezar");
    EXPECT_EQ(stored[1].habitType(), "spiritual");
    // The page keeps its chip: only the daily habit is listed.
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1; }));
    EXPECT_EQ(screen->rows()[0]->titleLabel()->text(), "Agua");
    EXPECT_EQ(screen->state().selectedType, "daily");
}

TEST_F(HabitsScreenTest, TicksAndHabitsAreFoundAgainAfterARestart)
{
    HabitsScreen* screen = open();
    runAddDialog(screen, "Agua", -1, "Guardar");
    runAddDialog(screen, "Rezar", 2, "Guardar");
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1; }));
    // This tick is not awaited on its own; the wait for two stored logs below covers it.
    screen->rows()[0]->cell(2)->click();
    screen->selectType("spiritual");
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1 && screen->rows()[0]->titleLabel()->text() == "Rezar"; }));
    screen->rows()[0]->cell(0)->click();
    ASSERT_TRUE(waitUntil([&] { return screen->rows()[0]->cell(0)->value(); }));
    ASSERT_TRUE(waitUntil([&] { return logs().size() == 2u; }));

    restart();
    screen = open();
    // After the restart the page opens on the daily chip again, so only Agua is listed.
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1; }));
    EXPECT_EQ(screen->rows()[0]->titleLabel()->text(), "Agua");
    EXPECT_TRUE(waitUntil([&] { return screen->rows()[0]->cell(2)->value(); }));
    // habits()[0] is Agua by title order; ticksOf gives one flag per day of the week, and only day
    // 2 was ticked.
    EXPECT_EQ(HabitsScreenState::ticksOf(habits()[0].id(), logs()),
              QList<bool>({false, false, true, false, false, false, false}));
    // One tick of seven possible is shown as 14%, the same share as before the restart.
    EXPECT_EQ(screen->ring()->percentageText(), "14%");
    screen->selectType("spiritual");
    ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 1 && screen->rows()[0]->cell(0)->value(); }));
}

}  // namespace
}  // namespace plenora::test
