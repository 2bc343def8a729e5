/*
 * Checks the Eisenhower planning page: the day a save is stored on, the four quadrant cards with
 * their starting task, the task dialog, and the JSON text written into the day's plan. The page is
 * built over the repository fixture's container under its fixed clock. Its asynchronous actions
 * (addTo, addParaManana, save) are driven by starting the task, answering the dialog through
 * answer(), and only then awaiting it. Results are read back with DailyPlanRepository::getPlan,
 * and after a save the fixture's queued entries are checked.
 */
#include "features/eisenhower/eisenhower_screen.h"

#include "app/repositories/repository_fixture.h"
#include "core/providers/date_providers.h"
#include "data/repositories/daily_plan_repository.h"
#include "features/eisenhower/quadrant_card.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QLineEdit>
#include <QPushButton>

namespace plenora::test {
namespace {

using plenora::platform::OrderedJson;

// The exact text stored for an untouched page; the comparison is on the string, so key order
// (hacer, delegar, programar, eliminar) and spacing both matter.
constexpr const char* kInitialMatrix = R"({"hacer":["Revisar metas del mes"],"delegar":[],"programar":[],"eliminar":[]})";

class EisenhowerScreenTest : public RepositoryTest {
protected:
    // Months given to the repository are counted from 0, as month 1 standing for February further
    // down shows.
    static constexpr int kJune = 5;  // the frozen clock's month, selected at start; today is the 18th

    void SetUp() override
    {
        RepositoryTest::SetUp();
        // Unlike the habits fixture, the window is shown here at once, and each screen shows
        // itself in open().
        window = std::make_unique<QWidget>();
        window->resize(700, 900);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        RepositoryTest::TearDown();
    }

    DailyPlanRepository& repo() { return *container->read(dailyPlanRepositoryProvider); }

    EisenhowerScreen* open()
    {
        auto* screen = new EisenhowerScreen(*container, window.get());
        screen->resize(window->size());
        screen->show();
        return screen;
    }

    platform::ui::Dialog* dialog()
    {
        // Finished dialogs can still be children of the window, so only a dialog not yet finished
        // counts as the open one.
        for (platform::ui::Dialog* d : window->findChildren<platform::ui::Dialog*>()) {
            if (!d->isFinished()) {
                return d;
            }
        }
        return nullptr;
    }

    // Answers the open task dialog: the text typed, then the button pressed (none: dismissed).
    void answer(const QString& text, const std::optional<QString>& button)
    {
        // The dialog opens only after the add call has started, hence the wait.
        ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
        platform::ui::Dialog* d = dialog();
        QLineEdit* field = d->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->placeholderText(), QStringLiteral("Tarea"));
        field->setText(text);
        // No button given means the dialog is dismissed, as with Escape.
        if (!button) {
            d->dismiss();
            return;
        }
        QStringList labels;
        for (QPushButton* b : d->actionButtons()) {
            labels << b->text();
        }
        // Every task dialog offers exactly these two buttons, in this order.
        EXPECT_EQ(labels, QStringList({"Cancelar", "OK"}));
        // Clicks the button whose label matches; the texts were checked just above.
        for (QPushButton* b : d->actionButtons()) {
            if (b->text() == *button) {
                b->click();
            }
        }
    }

    // Throws instead of asserting so it can return a value; gtest then reports the uncaught
    // exception as a failure.
    DailyPlan storedPlan(int month, int day)
    {
        const std::optional<DailyPlan> plan = await(repo().getPlan(month, day));
        if (!plan) {
            throw std::runtime_error("no stored plan");
        }
        return *plan;
    }

    std::unique_ptr<QWidget> window;
};

TEST(EisenhowerState, SaveDayIsTodaysNumberOrTheSelectedMonthsLastDay)
{
    struct Case {
        int year;
        int month0;
        QDate today;
        int day;
    };
    // When today's number exists in the selected month it is used; otherwise the save goes to that
    // month's last day, so today the 31st with February of a common year gives 28.
    const std::vector<Case> cases = {
        {2025, 5, QDate(2025, 6, 18), 18},
        {2025, 1, QDate(2025, 3, 31), 28},  // February of a common year
        {2024, 1, QDate(2024, 1, 30), 29},  // February of a leap year
        {2025, 3, QDate(2025, 5, 31), 30},  // April
        {2025, 0, QDate(2025, 5, 31), 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EisenhowerScreenState::saveDay(c.year, c.month0, c.today), c.day) << c.today.toString().toStdString();
    }
}

TEST_F(EisenhowerScreenTest, SavingAtOnceStoresTheInitialMatrixAndAnEmptyListAndConfirms)
{
    EisenhowerScreen* screen = open();
    EXPECT_EQ(screen->scaffold()->title(), QStringLiteral("Eisenhower"));
    EXPECT_EQ(screen->scaffold()->fallbackPath(), QStringLiteral("/calendario/diario"));
    QStringList titles;
    for (QuadrantCard* c : screen->quadrantCards()) {
        titles << c->title();
    }
    EXPECT_EQ(titles, QStringList({"Hacer", "Delegar", "Programar", "Eliminar"}));
    EXPECT_EQ(screen->quadrantCards()[0]->shownLines(), QStringList({"· Revisar metas del mes"}));
    EXPECT_EQ(screen->quadrantCards()[0]->color(), QColor::fromRgba(0xFFB8E0D2));
    EXPECT_EQ(screen->quadrantCards()[3]->color(), QColor::fromRgba(0xFFF4C2C2));
    EXPECT_EQ(screen->saveButton()->text(), QStringLiteral("Guardar plan"));

    // Saving with nothing changed still stores a plan for today.
    screen->saveButton()->click();
    platform::ui::SnackBar* bar = platform::ui::SnackBar::of(window.get());
    ASSERT_TRUE(waitUntil([&] { return bar->currentText() == QStringLiteral("Plan guardado"); }));
    // The confirmation stays up for 4000 ms.
    EXPECT_EQ(bar->currentDuration(), std::chrono::milliseconds(4000));
    const DailyPlan plan = storedPlan(kJune, 18);
    EXPECT_EQ(plan.eisenhower(), QString::fromUtf8(kInitialMatrix));
    // The empty tomorrow list is stored as the JSON text [], while time blocks and gratitude stay
    // null.
    EXPECT_EQ(plan.paraManana(), QStringLiteral("[]"));
    EXPECT_FALSE(plan.timeBlocks());
    EXPECT_FALSE(plan.gratitudeJson());
    // The save queues exactly one entry, and it is for the daily_plans entity.
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].entity, QStringLiteral("daily_plans"));
}

TEST_F(EisenhowerScreenTest, TheDialogAppendsExactlyWhatOkGivesAndEscapesItInTheStoredText)
{
    EisenhowerScreen* screen = open();
    struct Step {
        const char* name;
        bool tomorrow;  // to "Para mañana", else to "delegar"
        QString text;
        std::optional<QString> button;
    };
    // An empty OK still appends an empty task; Cancelar and a dismissal append nothing; texts are
    // stored without trimming.
    const std::vector<Step> steps = {
        {"empty OK", false, QString(), QStringLiteral("OK")},
        {"cancel", false, QStringLiteral("no"), QStringLiteral("Cancelar")},
        {"dismissed", false, QStringLiteral("tampoco"), std::nullopt},
        {"quote and backslash", false, QStringLiteral(R"(Di "sí" \ ya )"), QStringLiteral("OK")},
        {"tomorrow", true, QStringLiteral("  Comprar pan"), QStringLiteral("OK")},
        {"tomorrow cancelled", true, QStringLiteral("x"), QStringLiteral("Cancelar")},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Each action is started, then answered, then awaited, because it waits for the dialog.
        QCoro::Task<void> add = s.tomorrow ? screen->addParaManana() : screen->addTo(QStringLiteral("delegar"));
        answer(s.text, s.button);
        await(std::move(add));
    }
    // Shown lines put a middle dot and a space before each task, so the empty task shows as that
    // prefix alone.
    EXPECT_EQ(screen->quadrantCards()[1]->shownLines(), QStringList({"· ", R"(· Di "sí" \ ya )"}));
    // The leading spaces of the tomorrow task are kept as typed.
    EXPECT_EQ(screen->paraMananaLines(), QStringList({"  Comprar pan"}));
    EXPECT_EQ(screen->state().tasksOf(QStringLiteral("hacer")), QStringList({"Revisar metas del mes"}));

    // The card's plus button and the text button ask through the same dialog.
    screen->quadrantCards()[3]->addButton()->click();
    answer(QStringLiteral("Redes"), QStringLiteral("OK"));
    // Clicking the card's button does not return a task to await, so the test polls for the new
    // line.
    ASSERT_TRUE(waitUntil([&] { return screen->quadrantCards()[3]->shownLines().size() == 1; }));
    screen->addParaMananaButton()->click();
    answer(QStringLiteral("Llamar"), QStringLiteral("OK"));
    ASSERT_TRUE(waitUntil([&] { return screen->paraMananaLines().size() == 2; }));

    await(screen->save());
    const DailyPlan plan = storedPlan(kJune, 18);
    EXPECT_EQ(plan.eisenhower(),
              QStringLiteral(R"({"hacer":["Revisar metas del mes"],"delegar":["","Di \"sí\" \\ ya "],"programar":[],"eliminar":["Redes"]})"));
    EXPECT_EQ(plan.paraManana(), QStringLiteral(R"(["  Comprar pan","Llamar"])"));
}

TEST_F(EisenhowerScreenTest, SavingOverAnExistingPlanKeepsItsBlocksAndWellness)
{
    const OrderedJson blocks = OrderedJson::array({{{"hour", 9}, {"title", "Yoga"}}});
    // savePlan takes the day first, while getPlan and storedPlan take the month first.
    await(repo().savePlan(18, kJune, {.timeBlocks = blocks,
                                     .wellness = DailyWellness(true, false, 3, {"sol", "", ""}, QStringLiteral("ideas"))}));
    const DailyPlan before = storedPlan(kJune, 18);
    EisenhowerScreen* screen = open();
    await(screen->save());
    const DailyPlan after = storedPlan(kJune, 18);
    // The same id means the save updated the existing row and did not add a second plan.
    EXPECT_EQ(after.id(), before.id());
    EXPECT_EQ(after.timeBlocks(), before.timeBlocks());
    EXPECT_TRUE(after.skincareAm());
    EXPECT_EQ(after.hydrationGlasses(), 3);
    EXPECT_EQ(after.gratitudeJson(), before.gratitudeJson());
    EXPECT_EQ(after.brainDump(), QStringLiteral("ideas"));
    EXPECT_EQ(after.eisenhower(), QString::fromUtf8(kInitialMatrix));
}

TEST_F(EisenhowerScreenTest, ASelectedMonthShorterThanTodaysNumberSavesOnItsLastDay)
{
    platform::Clock::setFixed(QDateTime(QDate(2025, 3, 31), QTime(9, 0)));
    container->notifier(selectedYearProvider);  // made under the new clock
    EisenhowerScreen* screen = open();
    container->notifier(selectedMonthProvider).set(1);  // February, followed by the page
    EXPECT_EQ(screen->month(), 1);
    await(screen->save());
    // February has no 31st, so nothing is stored under it; the save lands on the 28th, February's
    // last day here.
    EXPECT_FALSE(await(repo().getPlan(1, 31)).has_value());
    EXPECT_EQ(storedPlan(1, 28).eisenhower(), QString::fromUtf8(kInitialMatrix));
}

}  // namespace
}  // namespace plenora::test
