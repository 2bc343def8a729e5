/*
 * Drives DailyCalendarScreen over a real repository database, as a user would. Each test opens the
 * screen for a date and waits for its first load. It then acts through the screen's widgets, or
 * through the state's coroutines while finding and pressing the dialog they open. Saves are
 * counted through temporary triggers on the sync queue. Results are read back from the stored
 * daily plans and budget entries, and from the widgets, which tests rebuild after a restart or a
 * day shift.
 */
#include "features/calendar/daily_calendar_screen.h"

#include "app/repositories/repository_fixture.h"
#include "core/providers/date_providers.h"
#include "core/providers/timeless_mode.h"
#include "core/theme/themed_label.h"
#include "core/utils/calendar_utils.h"
#include "data/repositories/daily_plan_repository.h"
#include "features/auth/auth_state.h"
#include "features/calendar/daily_hour_row.h"
#include "features/wellness/brain_dump_sheet.h"
#include "features/wellness/brain_dump_store.h"
#include "platform/store/preference_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"
#include "router/app_router.h"
#include "shared/widgets/glass_button.h"
#include "shared/widgets/gratitude_journal.h"
#include "shared/widgets/progress_ring.h"
#include "shared/widgets/quick_ant_expense_chip.h"
#include "shared/widgets/routine_toggle.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/self_care_tracker.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/system/ordered_json.h"

namespace plenora::test {
namespace {

class DailyCalendarScreenTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because it provides db() and container.
        RepositoryTest::SetUp();
        // Counted on the app's connection (queuedPlans).
        await(db().customStatement(QStringLiteral("CREATE TEMP TABLE plan_saves (n INTEGER)")));
        for (const char* write : {"INSERT", "UPDATE"}) {
            await(db().customStatement(QStringLiteral("CREATE TEMP TRIGGER plan_saves_%1 AFTER %1 ON main.sync_queue "
                                                      "WHEN NEW.entity = 'daily_plans' BEGIN INSERT INTO plan_saves "
                                                      "VALUES (1); END")
                                           .arg(QString::fromLatin1(write))));
        }
        // The shared preferences are cleared so that each test starts with timeless mode at its
        // default.
        platform::PreferenceStore::shared().clear();
        newWindow();
    }
    void TearDown() override
    {
        // The window and its screens go before the base teardown, while the database and container
        // still exist.
        window.reset();
        RepositoryTest::TearDown();
    }

    void newWindow()
    {
        window = std::make_unique<QWidget>();
        window->resize(480, 900);
    }

    DailyPlanRepository& repo() { return *container->read(dailyPlanRepositoryProvider); }

    // Opens the page for a date and waits for its first load.
    DailyCalendarScreen* open(const QDate& date)
    {
        // The date is selected before the screen is built, so that its first load already reads
        // that day.
        setSelectedDate(*container, date);
        auto* screen = new DailyCalendarScreen(*container, window.get());
        screen->resize(window->size());
        window->show();
        // EXPECT rather than ASSERT, because this helper returns a value.
        EXPECT_TRUE(waitUntil([screen] { return !screen->state()->isLoading(); }));
        return screen;
    }

    std::vector<DailyPlan> plans()
    {
        const auto& t = db().dailyPlans();
        // Sorted by month, then day, so that indexes into the result are stable.
        return await(db().select(t).orderBy({t.atemporalMonth().asc(), t.atemporalDay().asc()}).get());
    }
    std::vector<BudgetEntry> entries() { return await(db().select(db().budgetEntries()).get()); }
    // The day plan changes written to the queue since the test began, each a new entry or one
    // folded into the day's unsent entry: one a save.
    int queuedPlans()
    {
        const platform::sql::ResultSet r = await(db().customSelect(QStringLiteral("SELECT COUNT(*) FROM plan_saves")));
        // COUNT(*) comes back as a qint64 at row 0, column 0.
        return int(std::get<qint64>(r.at(0, 0)));
    }

    void storeBlocks(int month, int day, const char* json)
    {
        DailyPlanRepository::PlanChanges changes;
        changes.timeBlocks = plenora::platform::OrderedJson::parse(json);
        // savePlan takes the day before the month, the reverse of this helper's own parameters.
        await(repo().savePlan(day, month, changes));
    }

    // The dialog now up (none when no dialog is open).
    platform::ui::Dialog* dialog()
    {
        // Finished dialogs can remain as children of the window, so the first unfinished one is
        // taken.
        for (auto* d : window->findChildren<platform::ui::Dialog*>()) {
            if (!d->isFinished()) {
                return d;
            }
        }
        return nullptr;
    }
    QStringList actionLabels(platform::ui::Dialog* d)
    {
        QStringList labels;
        for (QPushButton* b : d->actionButtons()) {
            labels << b->text();
        }
        return labels;
    }
    void press(platform::ui::Dialog* d, const QString& label)
    {
        for (QPushButton* b : d->actionButtons()) {
            if (b->text() == label) {
                b->click();
                return;
            }
        }
        // A missing label fails the test but does not stop it; no button is pressed.
        ADD_FAILURE() << "no button " << label.toStdString();
    }

    // Runs the block dialog of an hour: the field gets `text` (kept when none), then `button`
    // is pressed (the dialog is dismissed when empty). Gives the dialog's title and buttons.
    std::pair<QString, QStringList> block(DailyCalendarScreen* screen, int hour, std::optional<QString> text,
                                          const QString& button)
    {
        // A dialog whose save has been stored but not yet seen to its end is still up: the next
        // one is looked for once it has gone.
        EXPECT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
        // The dialog is expected to be up as soon as editBlock has started. The task is awaited
        // only after the button press or dismissal has answered it.
        QCoro::Task<void> task = screen->state()->editBlock(hour);
        platform::ui::Dialog* d = dialog();
        EXPECT_NE(d, nullptr);
        if (!d) {
            // If no dialog appeared, an empty title and an empty button list are returned.
            return {};
        }
        // The title label is found by its object name.
        const QString title = d->findChild<QLabel*>(QStringLiteral("plenoraDialogTitle"))->text();
        const QStringList labels = actionLabels(d);
        if (text) {
            d->findChild<QLineEdit*>()->setText(*text);
        }
        if (button.isEmpty()) {
            // An empty button name means dismissing the dialog without choosing.
            d->dismiss();
        } else {
            press(d, button);
        }
        await(std::move(task));
        return {title, labels};
    }

    // Runs the small-expense dialog with a concept and an amount.
    void expense(DailyCalendarScreen* screen, const QString& title, const QString& amount, const QString& button)
    {
        ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
        // The same pattern as block. The dialog's two fields are the concept and the amount, in
        // that order.
        QCoro::Task<void> task = screen->state()->addAntExpense();
        platform::ui::Dialog* d = dialog();
        ASSERT_NE(d, nullptr);
        const QList<QLineEdit*> fields = d->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 2);
        fields[0]->setText(title);
        fields[1]->setText(amount);
        press(d, button);
        await(std::move(task));
    }

    // Owns every screen as a child; resetting it destroys them.
    std::unique_ptr<QWidget> window;
};

TEST_F(DailyCalendarScreenTest, ANeverSavedDayShowsAnEmptyPlanAndLoadingWritesNothing)
{
    DailyCalendarScreen* screen = open(QDate(2025, 6, 18));
    EXPECT_FALSE(screen->isLoadingShown());
    // 17 rows, one for each hour from 06:00 to 22:00 inclusive. Row i shows hour 6 + i.
    ASSERT_EQ(screen->hourRows().size(), 17);
    EXPECT_EQ(screen->hourRows().front()->hourLabel()->text(), "06:00");
    EXPECT_EQ(screen->hourRows().back()->hourLabel()->text(), "22:00");
    for (DailyHourRow* row : screen->hourRows()) {
        EXPECT_FALSE(row->isFilled()) << row->hour();
    }
    EXPECT_EQ(screen->jarRing()->percentageText(), "0%");
    EXPECT_EQ(screen->jarRing()->label(), "Hoy");
    EXPECT_EQ(screen->jarLine()->text(), "0 bloques · 0/8 vasos");
    EXPECT_FALSE(screen->selfCare()->morningToggle()->isDone());
    EXPECT_FALSE(screen->selfCare()->eveningToggle()->isDone());
    EXPECT_EQ(screen->selfCare()->countCaption()->text(), "0 / 8 vasos");
    EXPECT_EQ(screen->heading()->title(), "Miércoles 18");
    // "Ciclo 2" appears while timeless mode is on. After it is switched off, the subtitle shows
    // the year instead.
    EXPECT_EQ(screen->heading()->subtitle(), "JUN · Ciclo 2 · timeboxing");
    EXPECT_EQ(screen->heading()->titleSize(), 28);
    EXPECT_EQ(screen->heading()->entrancesPlayed(), 0);
    // Merely opening a day must not create a plan row.
    EXPECT_TRUE(plans().empty());

    await(container->notifier(timelessModeProvider).toggle(false));
    EXPECT_EQ(screen->heading()->subtitle(), "JUN 2025 · timeboxing");
}

TEST_F(DailyCalendarScreenTest, StoredBlocksAreShownCountedAndWrittenBackInTheirOrder)
{
    // Hour 23 has no row but counts; the stray number ends the reading.
    storeBlocks(5, 18, R"([{"hour":23,"title":"Noche"},{"hour":8,"title":"Correr"},{"hour":14,"title":"Comer"},7,{"hour":9,"title":"x"}])");
    DailyCalendarScreen* screen = open(QDate(2025, 6, 18));
    // Row 2 is 08:00 and row 8 is 14:00. Row 3, 09:00, stays empty, because its block comes after
    // the stray number.
    EXPECT_TRUE(screen->hourRows()[2]->isFilled());
    EXPECT_EQ(screen->hourRows()[2]->title(), "Correr");
    EXPECT_EQ(screen->hourRows()[8]->title(), "Comer");
    EXPECT_FALSE(screen->hourRows()[3]->isFilled());
    EXPECT_EQ(screen->jarLine()->text(), "3 bloques · 0/8 vasos");
    // 3 of 17 rows is 17.6%, shown rounded as 18%.
    EXPECT_EQ(screen->jarRing()->percentageText(), "18%");  // 3 / 17

    // Retitling keeps the place; a new hour is appended.
    block(screen, 8, QStringLiteral("  Nadar "), QStringLiteral("Guardar"));
    // Hour 6 is new, so it goes to the end of the list. The 09:00 block, lost in the reading, is
    // not written back.
    block(screen, 6, QStringLiteral("Meditar"), QStringLiteral("Guardar"));
    std::vector<DailyPlan> stored = plans();
    ASSERT_EQ(stored.size(), 1u);
    // The title is stored trimmed, as "Nadar". Only one plan row exists for the day.
    EXPECT_EQ(stored[0].timeBlocks(),
              QStringLiteral(R"([{"hour":23,"title":"Noche"},{"hour":8,"title":"Nadar"},{"hour":14,"title":"Comer"},{"hour":6,"title":"Meditar"}])"));
    EXPECT_EQ(screen->hourRows()[2]->title(), "Nadar");
    EXPECT_EQ(screen->jarLine()->text(), "4 bloques · 0/8 vasos");
}

TEST_F(DailyCalendarScreenTest, TheBlockDialogAddsRemovesAndCancels)
{
    DailyCalendarScreen* screen = open(QDate(2025, 6, 18));

    // A tap on the slot opens the dialog of its hour.
    QTest::mouseClick(screen->hourRows()[2]->slot(), Qt::LeftButton);
    // Row 2 is the 08:00 slot, so its dialog is the one for 08:00.
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel*>(QStringLiteral("plenoraDialogTitle"))->text(), "Bloque 08:00");
    EXPECT_EQ(dialog()->findChild<QLineEdit*>()->placeholderText(), "Título del bloque");
    dialog()->dismiss();

    // Cancel and dismiss save nothing.
    auto [title, labels] = block(screen, 9, QStringLiteral("Leer"), QStringLiteral("Cancelar"));
    // An empty hour offers Cancelar and Guardar. A filled hour puts Eliminar in front of them.
    EXPECT_EQ(title, "Bloque 09:00");
    EXPECT_EQ(labels, QStringList({"Cancelar", "Guardar"}));
    // No button name, so the dialog is dismissed. Still nothing is stored.
    block(screen, 9, QStringLiteral("Leer"), QString());
    EXPECT_TRUE(plans().empty());

    block(screen, 9, QStringLiteral("Leer"), QStringLiteral("Guardar"));
    EXPECT_TRUE(screen->hourRows()[3]->isFilled());
    auto [filledTitle, filledLabels] = block(screen, 9, std::nullopt, QStringLiteral("Eliminar"));
    EXPECT_EQ(filledLabels, QStringList({"Eliminar", "Cancelar", "Guardar"}));
    ASSERT_EQ(plans().size(), 1u);
    // Removing the last block leaves the plan row in place, with an empty list.
    EXPECT_EQ(plans()[0].timeBlocks(), QStringLiteral("[]"));
    EXPECT_FALSE(screen->hourRows()[3]->isFilled());

    // "Guardar" on blanks removes a block.
    block(screen, 21, QStringLiteral("Cenar"), QStringLiteral("Guardar"));
    EXPECT_EQ(plans()[0].timeBlocks(), QStringLiteral(R"([{"hour":21,"title":"Cenar"}])"));
    // A title of blanks removes the block, just as Eliminar does.
    block(screen, 21, QStringLiteral("   "), QStringLiteral("Guardar"));
    EXPECT_EQ(plans()[0].timeBlocks(), QStringLiteral("[]"));
    EXPECT_EQ(plans().size(), 1u);
}

TEST_F(DailyCalendarScreenTest, TheChevronsMoveOneCalendarDayAndLoadTheNewDayOnce)
{
    struct Case {
        QDate from;
        int step;
        QDate to;
    };
    // Each case steps one calendar day across a year end, the start or end of summer time, or the
    // end of February. The expected date is always the next or previous date.
    const Case cases[] = {
        {QDate(2025, 12, 31), 1, QDate(2026, 1, 1)},   // year end
        {QDate(2026, 1, 1), -1, QDate(2025, 12, 31)},
        {QDate(2025, 3, 29), 1, QDate(2025, 3, 30)},   // summer time starts on 30 March
        {QDate(2025, 3, 30), 1, QDate(2025, 3, 31)},
        {QDate(2025, 3, 31), -1, QDate(2025, 3, 30)},
        {QDate(2025, 3, 30), -1, QDate(2025, 3, 29)},
        {QDate(2025, 10, 25), 1, QDate(2025, 10, 26)},  // and ends on 26 October
        {QDate(2025, 10, 26), 1, QDate(2025, 10, 27)},
        {QDate(2025, 10, 27), -1, QDate(2025, 10, 26)},
        {QDate(2025, 10, 26), -1, QDate(2025, 10, 25)},
        {QDate(2025, 2, 28), 1, QDate(2025, 3, 1)},
    };
    // Timeless mode is switched off so that the subtitle shows the year. The stored block is for
    // month 0, day 1, so only the 1 January 2026 target shows it, at row 4 (10:00).
    await(container->notifier(timelessModeProvider).toggle(false));
    storeBlocks(0, 1, R"([{"hour":10,"title":"Año nuevo"}])");
    // Counted after the seeding save, so that only the saves made by day shifts would show.
    const int queuedBefore = queuedPlans();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        // A new window for each case, so the previous screen is gone before the next one is
        // opened.
        window.reset();
        newWindow();
        DailyCalendarScreen* screen = open(c.from);
        // Read before the click: afterwards the count must be exactly one higher, meaning one load
        // per shift.
        const int loads = screen->state()->loadsStarted();
        (c.step > 0 ? screen->nextDayButton() : screen->previousDayButton())->click();
        ASSERT_TRUE(waitUntil([&] { return !screen->state()->isLoading(); }));
        EXPECT_EQ(screen->state()->loadsStarted(), loads + 1);
        EXPECT_EQ(container->read(selectedDateProvider), CalendarUtils::localMidnight(c.to));
        EXPECT_EQ(container->read(selectedYearProvider), c.to.year());
        EXPECT_EQ(screen->heading()->title(), DailyCalendarScreenState::headingTitle(c.to));
        EXPECT_EQ(screen->heading()->subtitle(),
                  DailyCalendarScreenState::monthAbbreviation(c.to.month() - 1) + " " + QString::number(c.to.year()) +
                      " · timeboxing");
        EXPECT_EQ(screen->hourRows()[4]->isFilled(), c.to == QDate(2026, 1, 1));
    }
    EXPECT_EQ(queuedPlans(), queuedBefore);  // a day shift saves nothing
}

TEST_F(DailyCalendarScreenTest, OverlappingLoadsEndOnTheDateSelectedLast)
{
    storeBlocks(5, 19, R"([{"hour":7,"title":"Diecinueve"}])");
    storeBlocks(5, 20, R"([{"hour":7,"title":"Veinte"}])");
    DailyCalendarScreen* screen = open(QDate(2025, 6, 18));
    {
        // While the hold lasts, both shifts start before either load can finish. The screen must
        // end on the 20th, the date chosen last, and not on the 19th. Row 1 is 07:00.
        WorkerHold hold(db());
        screen->state()->shiftDay(1);
        screen->state()->shiftDay(1);
        EXPECT_TRUE(screen->isLoadingShown());
    }
    ASSERT_TRUE(waitUntil([&] { return !screen->state()->isLoading(); }));
    EXPECT_EQ(screen->hourRows()[1]->title(), "Veinte");
    // 20 June 2025 is a Friday.
    EXPECT_EQ(screen->heading()->title(), "Viernes 20");
}

TEST_F(DailyCalendarScreenTest, TenQuickGratitudeEditsOfANewDayLeaveOneRowWithTheLastText)
{
    DailyCalendarScreen* screen = open(QDate(2025, 6, 18));
    {
        // Every keystroke's save starts while the worker is held, so all ten overlap.
        WorkerHold hold(db());
        // Ten characters means ten keystrokes, each starting its own save.
        QTest::keyClicks(screen->gratitude()->field(1), QStringLiteral("gracias 12"));
    }
    ASSERT_TRUE(waitUntil([&] { return queuedPlans() == 10; }));
    const std::vector<DailyPlan> stored = plans();
    ASSERT_EQ(stored.size(), 1u);
    // Field 1 is the second of the three gratitude entries. The other two stay empty strings.
    EXPECT_EQ(DailyWellness::fromPlan(stored[0]).gratitude(), QStringList({"", "gracias 12", ""}));
    EXPECT_EQ(stored[0].timeBlocks(), QStringLiteral("[]"));
    EXPECT_EQ(stored[0].atemporalMonth(), 5);
    EXPECT_EQ(stored[0].atemporalDay(), 18);
}

TEST_F(DailyCalendarScreenTest, ABrainDumpSaveAmongPageSavesUnderWayKeepsBoth)
{
    DailyCalendarScreen* screen = open(QDate(2025, 6, 18));
    std::optional<QCoro::Task<void>> dump;
    {
        // The page's save and the brain dump's both read the day before the worker answers.
        WorkerHold hold(db());
        QTest::keyClicks(screen->gratitude()->field(0), QStringLiteral("a"));
        // The brain-dump save starts between the two keystrokes, while the worker is held. The
        // three queue writes are two keystrokes and one dump.
        dump.emplace(saveBrainDump(container->read(dailyPlanRepositoryProvider), 5, 18, QStringLiteral("llamar")));
        QTest::keyClicks(screen->gratitude()->field(0), QStringLiteral("b"));
    }
    await(std::move(*dump));
    ASSERT_TRUE(waitUntil([&] { return queuedPlans() == 3; }));
    const DailyWellness stored = DailyWellness::fromPlan(await(repo().getPlan(5, 18)));
    EXPECT_EQ(stored.brainDump(), "llamar");
    // Both keystrokes are kept together with the dump.
    EXPECT_EQ(stored.gratitude(), QStringList({"ab", "", ""}));
}

TEST_F(DailyCalendarScreenTest, ABrainDumpSavedFromTheSheetSurvivesALaterGratitudeEdit)
{
    DailyCalendarScreen* screen = open(QDate(2025, 6, 18));
    // Three keystrokes give three saves.
    QTest::keyClicks(screen->gratitude()->field(0), QStringLiteral("sol"));
    ASSERT_TRUE(waitUntil([&] { return queuedPlans() == 3; }));

    // The sheet's save: the day read afresh, only the brain dump replaced.
    const DailyWellness read = DailyWellness::fromPlan(await(repo().getPlan(5, 18)));
    // saveWellness takes the day, then the month. copyWith replaces only the brain dump and keeps
    // the rest as it was just read.
    await(repo().saveWellness(18, 5, read.copyWith({.brainDump = QStringLiteral("llamar a mamá")})));

    QTest::keyClicks(screen->gratitude()->field(0), QStringLiteral("!"));
    // The sheet's save and one keystroke bring the count from 3 to 5.
    ASSERT_TRUE(waitUntil([&] { return queuedPlans() == 5; }));
    const DailyWellness stored = DailyWellness::fromPlan(await(repo().getPlan(5, 18)));
    EXPECT_EQ(stored.brainDump(), "llamar a mamá");
    EXPECT_EQ(stored.gratitude(), QStringList({"sol!", "", ""}));

    // The same through the sheet the page's shortcut opens.
    screen->brainDumpButton()->click();
    BrainDumpSheet* sheet = nullptr;
    // Waits until the sheet exists and has finished loading, so that its editor holds the stored
    // text.
    ASSERT_TRUE(waitUntil([&] {
        sheet = window->findChild<BrainDumpSheet*>();
        return sheet && !sheet->isLoading();
    }));
    EXPECT_EQ(sheet->month(), 5);
    EXPECT_EQ(sheet->day(), 18);
    EXPECT_EQ(sheet->editor()->toPlainText(), "llamar a mamá");
    sheet->editor()->setPlainText(QStringLiteral("comprar pan"));
    await(sheet->save());
    QTest::keyClicks(screen->gratitude()->field(1), QStringLiteral("mar"));
    // The sheet's save plus the three keystrokes of "mar" take the count from 5 to 9.
    ASSERT_TRUE(waitUntil([&] { return queuedPlans() == 9; }));
    const DailyWellness after = DailyWellness::fromPlan(await(repo().getPlan(5, 18)));
    EXPECT_EQ(after.brainDump(), "comprar pan");
    EXPECT_EQ(after.gratitude(), QStringList({"sol!", "mar", ""}));
}

TEST_F(DailyCalendarScreenTest, ASmallExpenseIsStoredOnlyWithAConceptAndAReadableAmount)
{
    // 10 March 2025, so the expected month index is 2.
    DailyCalendarScreen* screen = open(QDate(2025, 3, 10));
    ASSERT_EQ(screen->antExpenses()->chips().size(), 5u);

    // Through the "Café" chip.
    screen->antExpenses()->chips()[0]->click();
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel*>(QStringLiteral("plenoraDialogTitle"))->text(), "Gasto hormiga");
    const QList<QLineEdit*> fields = dialog()->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->placeholderText(), "Concepto");
    EXPECT_EQ(fields[1]->placeholderText(), "Monto");
    EXPECT_TRUE(fields[0]->text().isEmpty());  // the chip's label is not passed on
    fields[0]->setText(QStringLiteral(" Café "));
    // Both values are entered padded with spaces. They are stored trimmed, and the amount as 2.5.
    fields[1]->setText(QStringLiteral(" 2.5 "));
    press(dialog(), QStringLiteral("Guardar"));
    ASSERT_TRUE(waitUntil([&] { return entries().size() == 1u; }));
    const BudgetEntry e = entries()[0];
    EXPECT_EQ(e.title(), "Café");
    EXPECT_DOUBLE_EQ(e.amount(), 2.5);
    EXPECT_EQ(e.entryType(), "hormiga");
    EXPECT_EQ(e.atemporalMonth(), std::optional<qint64>(2));
    // The entry is dated with the frozen current time, not with the selected day.
    EXPECT_EQ(e.entryDate(), std::optional<QDateTime>(frozenNow()));

    // "Otro" opens the same dialog; these store nothing.
    expense(screen, QStringLiteral("Café"), QStringLiteral("2,5"), QStringLiteral("Guardar"));
    expense(screen, QStringLiteral("   "), QStringLiteral("3"), QStringLiteral("Guardar"));
    expense(screen, QStringLiteral("Café"), QStringLiteral("nan"), QStringLiteral("Guardar"));
    expense(screen, QStringLiteral("Café"), QStringLiteral("inf"), QStringLiteral("Guardar"));
    expense(screen, QStringLiteral("Café"), QStringLiteral("3"), QStringLiteral("Cancelar"));
    // Still only one entry. The attempts above were an amount with a decimal comma, a blank
    // concept, "nan", "inf", and a cancelled dialog.
    EXPECT_EQ(entries().size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    screen->antExpenses()->chips()[4]->click();
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    dialog()->findChildren<QLineEdit*>()[0]->setText(QStringLiteral("Chicle"));
    // A negative amount is stored, as the count of two below shows.
    dialog()->findChildren<QLineEdit*>()[1]->setText(QStringLiteral("-1"));
    press(dialog(), QStringLiteral("Guardar"));
    ASSERT_TRUE(waitUntil([&] { return entries().size() == 2u; }));
    EXPECT_TRUE(plans().empty());  // the day's plan is not touched
}

TEST_F(DailyCalendarScreenTest, TheDayIsFoundAgainAfterARestart)
{
    DailyCalendarScreen* screen = open(QDate(2025, 6, 18));
    // Two blocks and the morning toggle make three saves.
    block(screen, 8, QStringLiteral("Gimnasio"), QStringLiteral("Guardar"));
    block(screen, 14, QStringLiteral("Reunión <b>equipo</b>"), QStringLiteral("Guardar"));
    screen->selfCare()->morningToggle()->click();
    ASSERT_TRUE(waitUntil([&] { return queuedPlans() == 3; }));
    // The glass at index 2 is the third, so three of the eight glasses count as drunk, and that
    // makes a fourth save.
    screen->selfCare()->glass(2)->click();
    ASSERT_TRUE(waitUntil([&] { return queuedPlans() == 4; }));
    EXPECT_EQ(screen->jarLine()->text(), "2 bloques · 3/8 vasos");
    EXPECT_EQ(screen->selfCare()->countCaption()->text(), "3 / 8 vasos");
    // Four keystrokes bring the count to 8. The trailing blank is dropped when stored.
    QTest::keyClicks(screen->gratitude()->field(2), QStringLiteral("paz "));
    ASSERT_TRUE(waitUntil([&] { return queuedPlans() == 8; }));

    window.reset();
    // A restart: the window and container go, the database is closed and reopened on the same
    // file, and a new container is pointed at it. The container holds only a raw pointer; the
    // fixture's database keeps ownership.
    container.reset();
    await(database->close());
    database = std::make_unique<AppDatabase>(dir.file(QStringLiteral("plenora.sqlite")));
    AppDatabase* raw = database.get();
    container = std::make_unique<platform::ProviderContainer>();
    container->overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
    newWindow();

    screen = open(QDate(2025, 6, 18));
    EXPECT_EQ(screen->hourRows()[2]->title(), "Gimnasio");
    EXPECT_EQ(screen->hourRows()[8]->title(), "Reunión <b>equipo</b>");
    // A title that looks like markup must show as plain text in every label of the row.
    for (QLabel* label : screen->hourRows()[8]->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    EXPECT_TRUE(screen->selfCare()->morningToggle()->isDone());
    EXPECT_FALSE(screen->selfCare()->eveningToggle()->isDone());
    EXPECT_TRUE(screen->selfCare()->glass(2)->isFilled());
    EXPECT_FALSE(screen->selfCare()->glass(3)->isFilled());
    EXPECT_EQ(screen->gratitude()->field(2)->text(), "paz");  // stored trimmed
    // 2 of 17 rows is 11.8%, shown rounded as 12%.
    EXPECT_EQ(screen->jarRing()->percentageText(), "12%");   // 2 / 17
}

TEST_F(DailyCalendarScreenTest, TheHeaderAndShortcutsGoWhereTheyLead)
{
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    platform::RouterModel& router = *container->read(routerProvider);
    // The daily route is the starting place, so that the pops have a location to return to.
    router.go(QStringLiteral("/calendario/diario"));
    DailyCalendarScreen* screen = open(QDate(2025, 6, 18));

    screen->eisenhowerButton()->click();
    EXPECT_EQ(router.currentLocation(), "/eisenhower");
    ASSERT_TRUE(router.canPop());
    router.pop();
    screen->antPageButton()->click();
    EXPECT_EQ(router.currentLocation(), "/gastos-hormiga");
    router.pop();
    EXPECT_EQ(router.currentLocation(), "/calendario/diario");
    // Back leads to the weekly calendar with nothing left to pop, so the daily page is left rather
    // than stacked.
    screen->backButton()->click();
    EXPECT_EQ(router.currentLocation(), "/calendario/semanal");
    EXPECT_FALSE(router.canPop());
}

TEST_F(DailyCalendarScreenTest, ADayThatCannotBeReadOffersToTryAgain)
{
    // A database that cannot open: every read fails.
    window.reset();
    container.reset();
    auto broken = std::make_unique<AppDatabase>(AppDatabase::PathResolver([] { return QString(); }));
    AppDatabase* raw = broken.get();
    container = std::make_unique<platform::ProviderContainer>();
    container->overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
    newWindow();
    // open() is not used here, because it waits for loading to end. This test waits for the
    // failure view instead.
    setSelectedDate(*container, QDate(2025, 6, 18));
    auto* screen = new DailyCalendarScreen(*container, window.get());
    window->show();
    ASSERT_TRUE(waitUntil([&] { return screen->isLoadFailureShown(); }));
    EXPECT_FALSE(screen->isLoadingShown());
    // Released before broken goes out of scope, so that nothing still refers to that database when
    // it is destroyed.
    window.reset();
    container.reset();
}

}  // namespace
}  // namespace plenora::test
