/*
 * Drives the brain dump page, the bottom sheet and the floating button against a real repository,
 * and checks what each one writes to the daily plan of the selected day. The fixture selects 31
 * March in the container before any widget reads it and shows one window that hosts every page and
 * sheet. Plans are read back with a zero-based month, so March is month 2. A page save reports
 * through a snack bar and keeps the typed text, while a sheet save closes the sheet and ends the
 * task that opened it. Holding the database worker shows that nothing is written while the stored
 * text is still loading.
 */
#include "features/wellness/brain_dump_fab.h"
#include "features/wellness/brain_dump_screen.h"
#include "features/wellness/brain_dump_sheet.h"
#include "shared/widgets/progress_spinner.h"

#include "app/repositories/repository_fixture.h"
#include "core/providers/date_providers.h"
#include "data/repositories/daily_plan_repository.h"
#include "features/auth/auth_notifier.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace plenora::test {
namespace {

// Each test starts with a visible 480×800 window and 31 March as the selected date. Pages, sheets
// and buttons are built on that window so findChild can reach them.
class BrainDumpTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        // The base setup has to run first, because it creates the container that setSelectedDate
        // and every widget use.
        RepositoryTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(480, 800);
        window->show();
        // The page and the sheet read their target day from this selection, which is why every
        // write lands on month 2, day 31.
        setSelectedDate(*container, QDate(2025, 3, 31));
    }
    void TearDown() override
    {
        // The window and the widgets it hosts are destroyed before the base teardown releases the
        // container they were built on.
        window.reset();
        RepositoryTest::TearDown();
    }

    DailyPlanRepository& repo() { return *container->read(dailyPlanRepositoryProvider); }
    // getPlan takes month then day, while saveWellness below takes day then month:
    // saveWellness(31, 2, …) and plan(2, 31) address the same day.
    std::optional<DailyPlan> plan(int month, int day) { return await(repo().getPlan(month, day)); }

    // A stored 31 March with its wellness filled in.
    static DailyWellness filledDay()
    {
        return DailyWellness(true, false, 5, {QStringLiteral("Mi café"), QString(), QString()}, QStringLiteral("vieja"));
    }

    BrainDumpScreen* openPage()
    {
        // The page is given the window as its second argument. Tests that reuse the window for
        // another page delete their page themselves.
        auto* page = new BrainDumpScreen(*container, window.get());
        page->resize(window->size());
        page->show();
        return page;
    }

    // findChild returns nullptr when nothing is open, so sheet() == nullptr is how the tests see a
    // sheet that has closed.
    platform::ui::BottomSheet* sheetView() { return window->findChild<platform::ui::BottomSheet*>(); }
    BrainDumpSheet* sheet() { return window->findChild<BrainDumpSheet*>(); }

    // Opens the sheet the way the daily page does and waits until it is up.
    QCoro::Task<void> openSheet()
    {
        // The task is not awaited here. It stays pending while the sheet is open, so the caller
        // must await it after saving or dismissing.
        QCoro::Task<void> shown = showBrainDumpSheet(window.get(), *container);
        // EXPECT is used instead of ASSERT because googletest's fatal assertions cannot appear in
        // a function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
        return shown;
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(BrainDumpTest, PageOfADayWithoutPlanSavesTheTrimmedTextIntoANewPlan)
{
    BrainDumpScreen* page = openPage();
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_TRUE(page->editor()->toPlainText().isEmpty());
    EXPECT_TRUE(page->spinner()->isHidden());
    EXPECT_EQ(page->editor()->placeholderText(), QStringLiteral("Comprar regalo…\nHacer trámite…\nLlamar a…"));

    // Leading spaces, trailing spaces and the newline are stripped before storing, so "  x \n" is
    // written as "x".
    page->editor()->setPlainText(QStringLiteral("  x \n"));
    page->saveButton()->click();
    platform::ui::SnackBar* bar = platform::ui::SnackBar::of(window.get());
    // The save runs asynchronously, so the test waits for the confirmation text rather than
    // checking right after the click.
    ASSERT_TRUE(waitUntil([&] { return bar->currentText() == QStringLiteral("Vaciado mental guardado"); }));
    EXPECT_EQ(bar->currentDuration(), std::chrono::milliseconds(4000));

    const std::optional<DailyPlan> stored = plan(2, 31);
    ASSERT_TRUE(stored);
    // With no plan for the day, the save creates one whose wellness holds the defaults except for
    // the brain dump.
    EXPECT_EQ(DailyWellness::fromPlan(stored), DailyWellness(false, false, 0, {"", "", ""}, QStringLiteral("x")));
    EXPECT_EQ(page->editor()->toPlainText(), QStringLiteral("  x \n"));  // the page keeps what was typed
}

TEST_F(BrainDumpTest, PageAndSheetChangeOnlyTheBrainDumpOfAFilledDay)
{
    struct Case {
        bool fromSheet;
        QString typed;
        QString stored;
    };
    // Input that is only whitespace trims to an empty string, so it clears the stored "vieja"
    // instead of leaving it in place.
    const Case cases[] = {
        {false, QStringLiteral(" nueva idea "), QStringLiteral("nueva idea")},
        {false, QStringLiteral("   "), QString()},
        {true, QStringLiteral("\tllamar a mamá\n"), QStringLiteral("llamar a mamá")},
        {true, QStringLiteral("  "), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.fromSheet ? "sheet: " : "page: ") + c.typed.toStdString());
        // Every case restores the filled day first, so each one starts from "vieja" whatever the
        // case before it stored.
        await(repo().saveWellness(31, 2, filledDay()));
        if (c.fromSheet) {
            QCoro::Task<void> shown = openSheet();
            ASSERT_TRUE(waitUntil([&] { return !sheet()->isLoading(); }));
            EXPECT_EQ(sheet()->editor()->toPlainText(), QStringLiteral("vieja"));
            sheet()->editor()->setPlainText(c.typed);
            sheet()->saveButton()->click();
            await(std::move(shown));  // the check closes the sheet once stored
            EXPECT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
        } else {
            BrainDumpScreen* page = openPage();
            ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
            EXPECT_EQ(page->editor()->toPlainText(), QStringLiteral("vieja"));
            page->editor()->setPlainText(c.typed);
            // Awaiting save() directly gives the same write as the button and lets the test know
            // exactly when it has finished.
            await(page->save());
            // The page is deleted so that the next case's page is the only one on the window.
            delete page;
        }
        const std::optional<DailyPlan> stored = plan(2, 31);
        ASSERT_TRUE(stored);
        // Every other wellness field must come back as filledDay() stored it; only the brain dump
        // may change.
        EXPECT_EQ(DailyWellness::fromPlan(stored), filledDay().copyWith({.brainDump = c.stored}));
    }
}

TEST_F(BrainDumpTest, SheetForThe31stOfMarchOpensAtItsHeightAndWritesMonth2Day31)
{
    QCoro::Task<void> shown = openSheet();
    EXPECT_EQ(sheet()->month(), 2);
    EXPECT_EQ(sheet()->day(), 31);
    platform::ui::BottomSheet* view = sheetView();
    ASSERT_TRUE(view);
    // The sheet opens at 55% of the window's height and can be dragged up to 90%.
    EXPECT_DOUBLE_EQ(view->extents().initial, 0.55);
    EXPECT_DOUBLE_EQ(view->extents().max, 0.9);
    // The opening animation has to settle before the fraction and the panel height reach their
    // final values.
    ASSERT_TRUE(waitUntil([&] { return view->isSettled(); }));
    EXPECT_DOUBLE_EQ(view->fraction(), 0.55);
    // A tolerance of one pixel allows for rounding 0.55 × 800 to a whole height.
    EXPECT_NEAR(view->panel()->height(), 0.55 * window->height(), 1);

    ASSERT_TRUE(waitUntil([&] { return !sheet()->isLoading(); }));
    EXPECT_EQ(sheet()->editor()->placeholderText(), QStringLiteral("¿Qué tienes en mente?"));
    sheet()->editor()->setPlainText(QStringLiteral("regalo"));
    sheet()->saveButton()->click();
    await(std::move(shown));
    EXPECT_EQ(DailyWellness::fromPlan(plan(2, 31)).brainDump(), QStringLiteral("regalo"));
    // Neither month 3 nor day 30 gets a plan, which confirms the sheet's month and day are used
    // exactly as given.
    EXPECT_FALSE(plan(3, 31));
    EXPECT_FALSE(plan(2, 30));
    EXPECT_FALSE(platform::ui::SnackBar::of(window.get())->isShowing());  // the sheet confirms by closing
}

TEST_F(BrainDumpTest, SavingBeforeTheStoredTextHasLoadedDoesNotWipeIt)
{
    for (const bool fromSheet : {false, true}) {
        SCOPED_TRACE(fromSheet ? "sheet" : "page");
        await(repo().saveWellness(31, 2, filledDay()));
        // The count is kept so the end of the loop can check that the blocked save added nothing
        // to the queue.
        const size_t queuedBefore = queued().size();

        // While the hold exists, the widget's read of the stored text cannot finish, so it stays
        // in its loading state.
        auto hold = std::make_unique<WorkerHold>(db());
        QPlainTextEdit* editor = nullptr;
        platform::ui::IconButton* button = nullptr;
        std::function<bool()> loading;
        // Both widgets are reduced to the same four handles, so the checks below run once for the
        // page and once for the sheet.
        std::function<QCoro::Task<void>()> save;
        BrainDumpScreen* page = nullptr;
        // An optional is used because only the sheet produces a task that has to be awaited before
        // the next pass.
        std::optional<QCoro::Task<void>> shown;
        if (fromSheet) {
            shown.emplace(openSheet());
            BrainDumpSheet* s = sheet();
            editor = s->editor();
            button = s->saveButton();
            loading = [s] { return s->isLoading(); };
            save = [s] { return s->save(); };
            EXPECT_TRUE(s->spinner()->isVisible());
        } else {
            page = openPage();
            editor = page->editor();
            button = page->saveButton();
            loading = [page] { return page->isLoading(); };
            save = [page] { return page->save(); };
            EXPECT_TRUE(page->spinner()->isVisible());
        }
        EXPECT_TRUE(loading());
        EXPECT_FALSE(button->isEnabled());
        // The button is disabled, so this click must not start a save. save() is then called
        // directly to cover that path as well.
        button->click();
        await(save());  // ends at once: nothing is written while the text is read
        EXPECT_TRUE(editor->toPlainText().isEmpty());

        // Releasing the hold lets the load complete, and the editor then fills with the stored
        // text that the early save did not overwrite.
        hold.reset();
        ASSERT_TRUE(waitUntil([&] { return !loading(); }));
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("vieja"));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(DailyWellness::fromPlan(plan(2, 31)), filledDay());
        EXPECT_EQ(queued().size(), queuedBefore);
        if (fromSheet) {
            // Dismissing is what ends the sheet's task, so the await that follows cannot hang.
            sheetView()->dismiss();
            await(std::move(*shown));
        } else {
            delete page;
        }
    }
}

TEST_F(BrainDumpTest, FabOpensTheSheetForTheSelectedDayAndDismissingStoresNothing)
{
    // The button is built on the window, so the sheet it opens is found there by sheet().
    auto* fab = new BrainDumpFab(*container, window.get());
    fab->show();
    EXPECT_EQ(fab->toolTip(), QStringLiteral("Vaciado mental"));
    fab->click();
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
    EXPECT_EQ(sheet()->month(), 2);
    EXPECT_EQ(sheet()->day(), 31);
    ASSERT_TRUE(waitUntil([&] { return !sheet()->isLoading(); }));
    sheet()->editor()->setPlainText(QStringLiteral("sin guardar"));
    // Dismissing drops the typed text: no plan is created and nothing is queued.
    sheetView()->dismiss();
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
    EXPECT_FALSE(plan(2, 31));
    EXPECT_TRUE(queued().empty());
}

TEST_F(BrainDumpTest, PageButtonPushesADottedCanvasPage)
{
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    platform::RouterModel& router = *container->read(routerProvider);
    // Starting at "/brain-dump" gives the router a page to return to after the canvas page.
    router.go(QStringLiteral("/brain-dump"));
    BrainDumpScreen* page = openPage();
    EXPECT_EQ(page->scaffold()->title(), QStringLiteral("Vaciado mental"));
    page->canvasButton()->click();
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/canvas/dots"));
    // canPop being true shows the canvas was pushed on top, not swapped in with a go.
    ASSERT_TRUE(router.canPop());
    router.pop();
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/brain-dump"));
}

}  // namespace
}  // namespace plenora::test
