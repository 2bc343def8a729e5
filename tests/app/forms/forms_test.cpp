// The controls that write: a press that comes while the write it started runs stores nothing
// more, and a write that the database refuses leaves its dialog or sheet open with what was
// typed and is said once.
#include "app.h"
#include "app/repositories/repository_fixture.h"
#include "data/repositories/budget_repository.h"
#include "data/repositories/write_failures.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/excel_table.h"
#include "features/budget/tabs/credit_tab.h"
#include "features/budget/titled_amount_dialog.h"
#include "features/calendar/add_event_dialog.h"
#include "features/calendar/daily_calendar_screen.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_screen_state.h"
#include "features/goals/goals_screen.h"
#include "features/habits/habits_screen.h"
#include "features/wellness/gastos_hormiga_screen.h"
#include "features/wellness/vision_board_screen.h"
#include "platform/router/router_view.h"
#include "platform/store/preference_store.h"
#include "platform/store/secure_storage.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/single_flight.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/gratitude_journal.h"
#include "support/settle.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

#include <functional>

namespace plenora::test {
namespace {

const QString kBusy =
    QStringLiteral("No se guardó el cambio: otro programa está usando la base de datos. Inténtalo de nuevo.");

class FormsTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // 200 ms is how long a write waits on the lock that holdLock takes before it fails, so the
        // refused-write cases end quickly.
        db().setBusyTimeout(200);  // taken when the file opens: a held lock fails a write soon
        // As the program does: a form whose write failed says it with the write notice.
        platform::ui::SingleFlight::setFailureReporter([](std::exception_ptr e) { WriteFailures::instance().report(e); });
        // Every screen, dialog and sheet in these tests is parented to this shown window, so
        // modal(), action() and findChild can find them beneath it, and clicks reach visible
        // widgets.
        window = std::make_unique<QWidget>();
        window->resize(900, 800);
        window->show();
    }
    // The held lock is let go before the app and the database are torn down, so a case that
    // stopped midway does not leave the second connection holding the file. The failure reporter
    // is cleared so that later tests do not report through this fixture's lambda.
    void TearDown() override
    {
        releaseLock();
        app.reset();
        window.reset();
        platform::ui::SingleFlight::setFailureReporter({});
        RepositoryTest::TearDown();
    }

    // Another program holding the database for writing, as a second connection does.
    void holdLock()
    {
        await(db().customSelect(QStringLiteral("SELECT 1")));  // the file exists and is set up
        // A second, independent sqlite connection on the same file the fixture's database uses,
        // kept in other.
        ASSERT_EQ(sqlite3_open(dir.file(QStringLiteral("plenora.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once. Every write from db() then waits out the
        // busy timeout and fails, while reads such as f.rows() still succeed.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void releaseLock()
    {
        // Does nothing when no lock is held, so TearDown can call it after a test has already
        // released. Nulling other makes a second call a no-op.
        if (other) {
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            other = nullptr;
        }
    }

    template <typename Table>
    qint64 rowsOf(const Table& table)
    {
        return await(db().select(table).count());
    }
    // The income, credit and hormiga buttons all write to budgetEntries, so only a count filtered
    // by entryType tells which one added a row.
    qint64 budgetRows(const QString& type)
    {
        const auto& t = db().budgetEntries();
        auto q = db().select(t);
        q.where(t.entryType().equals(type));
        return await(q.count());
    }

    // The dialog or sheet open on the window, if any.
    platform::ui::ModalOverlay* modal() const
    {
        // Overlays that have finished but are not yet deleted are still children of the window.
        // isFinished skips them, so null means nothing is open.
        for (auto* m : window->findChildren<platform::ui::ModalOverlay*>()) {
            if (!m->isFinished()) {
                return m;
            }
        }
        return nullptr;
    }
    QPushButton* action(const QString& label) const
    {
        // Only the first Dialog under the window is searched, and labels must match exactly. The
        // goal and vision-board sheets are not Dialogs, so their forms find the button through the
        // sheet instead.
        auto* d = window->findChild<platform::ui::Dialog*>();
        for (QPushButton* b : d ? d->actionButtons() : QList<QPushButton*>()) {
            if (b->text() == label) {
                return b;
            }
        }
        return nullptr;
    }
    QList<QLineEdit*> fields() const
    {
        platform::ui::ModalOverlay* m = modal();
        // The order of this list decides which text goes where: openAndFill puts texts[i] into
        // fields()[i], for example "Dentista" and then "17" for the event dialog.
        return m ? m->findChildren<QLineEdit*>() : QList<QLineEdit*>();
    }

    // A form of the program: how to open it, what to type and what stores it.
    struct Form {
        // Printed with every failed expectation, to tell which form broke.
        const char* name;
        // Builds the screen under the window. Deleting the window's children at the end of each
        // case removes it again.
        std::function<void(FormsTest&)> open;
        // Typed into the modal's line edits by position. An empty list marks a one-press add that
        // opens no form.
        QStringList texts;
        // Looks the button up again on each call, so a button deleted since the last call is not
        // returned.
        std::function<QAbstractButton*(FormsTest&)> save;
        // Counts the rows that this button's write adds, read straight from the database.
        std::function<qint64(FormsTest&)> rows;
    };
    static std::vector<Form> forms()
    {
        return {
            {"Nueva meta",
             [](FormsTest& t) { (new GoalsScreen(*t.container, t.window.get()))->showAddGoal(); },
             {"Correr 5 km"},
             [](FormsTest& t) -> QAbstractButton* {
                 // findChild gives null until the sheet exists, and the test then fails on the
                 // null button.
                 auto* s = t.window->findChild<AddGoalSheet*>();
                 return s ? s->saveButton() : nullptr;
             },
             [](FormsTest& t) { return t.rowsOf(t.db().goals()); }},
            {"Añadir al tablero",
             [](FormsTest& t) { (new VisionBoardScreen(*t.container, t.window.get()))->addGoal(); },
             {"Ver la aurora"},
             [](FormsTest& t) -> QAbstractButton* {
                 auto* s = t.window->findChild<VisionGoalSheet*>();
                 return s ? s->addButton() : nullptr;
             },
             [](FormsTest& t) { return t.rowsOf(t.db().goals()); }},
            {"Nuevo hábito",
             [](FormsTest& t) { (new HabitsScreen(*t.container, t.window.get()))->addHabit(); },
             {"Agua al despertar"},
             [](FormsTest& t) -> QAbstractButton* { return t.action(QStringLiteral("Guardar")); },
             [](FormsTest& t) { return t.rowsOf(t.db().habits()); }},
            {"Evento",
             [](FormsTest& t) { showAddEventDialog(t.window.get(), *t.container, 5, 18); },
             {"Dentista", "17"},
             [](FormsTest& t) -> QAbstractButton* { return t.action(QStringLiteral("Guardar")); },
             [](FormsTest& t) { return t.rowsOf(t.db().calendarEvents()); }},
            {"Nuevo ingreso",
             [](FormsTest& t) {
                 // The repository is taken from the container up front and captured by value, so
                 // the callback keeps its own shared_ptr to it for as long as the dialog can call
                 // it.
                 std::shared_ptr<BudgetRepository> repo = t.container->read(budgetRepositoryProvider);
                 promptTitledAmount(t.window.get(), QStringLiteral("Nuevo ingreso"), QString(), QString(),
                                    [repo](const TitledAmount& v) {
                                        return addTitledEntry(repo, BudgetEntryType::income, 5, v);
                                    });
             },
             {"Sueldo", "1500"},
             [](FormsTest& t) -> QAbstractButton* { return t.action(QStringLiteral("Guardar")); },
             [](FormsTest& t) { return t.budgetRows(BudgetEntryType::income); }},
        };
    }
    // Buttons and chips that add a row with one press, without a form.
    static std::vector<Form> adds()
    {
        return {
            {"Tarjeta / Deuda", [](FormsTest& t) { (new CreditTab(*t.container, t.window.get()))->show(); }, {},
             [](FormsTest& t) -> QAbstractButton* {
                 // qobject_cast gives null if the table's action is not a button, and
                 // ASSERT_TRUE(save) then stops the case.
                 return qobject_cast<QAbstractButton*>(t.window->findChild<CreditTab*>()->table()->action());
             },
             [](FormsTest& t) { return t.budgetRows(BudgetEntryType::credit); }},
            {"🍫 Antojo", [](FormsTest& t) { (new GastosHormigaScreen(*t.container, t.window.get()))->show(); }, {},
             [](FormsTest& t) -> QAbstractButton* { return t.window->findChild<GastosHormigaScreen*>()->chips().value(0); },
             [](FormsTest& t) { return t.budgetRows(BudgetEntryType::hormiga); }},
        };
    }
    // The dialog or sheet may appear after open() returns, so the wait is for an open modal with
    // at least as many line edits as there are texts. setText fills each one by position.
    void openAndFill(const Form& f)
    {
        f.open(*this);
        ASSERT_TRUE(waitUntil([&] { return modal() != nullptr && fields().size() >= f.texts.size(); })) << f.name;
        for (qsizetype i = 0; i < f.texts.size(); ++i) {
            fields()[i]->setText(f.texts[i]);
        }
    }

    // Owns every screen of the fixture. It is reset after app in TearDown.
    std::unique_ptr<QWidget> window;
    // Set only by the daily-page test, which builds the whole app.
    std::unique_ptr<PlenoraApp> app;
    // The second connection while holdLock holds the file, and null otherwise.
    sqlite3* other = nullptr;
};

TEST_F(FormsTest, TwoPressesWhileTheWriteRunsStoreOneRow)
{
    // Every form, and the buttons and chips that add a row with one press.
    std::vector<Form> cases = forms();
    for (const Form& f : adds()) {
        cases.push_back(f);
    }
    for (const Form& f : cases) {
        // A one-press button has no form to wait for, so events are processed just enough for the
        // screen to build its buttons.
        if (f.texts.isEmpty()) {
            f.open(*this);
            QApplication::processEvents();
        } else {
            openAndFill(f);
        }
        // A QPointer, because a dialog's button can be deleted when the first write closes the
        // dialog. The later checks then see null instead of a dangling pointer.
        const QPointer<QAbstractButton> save = f.save(*this);
        ASSERT_TRUE(save) << f.name;
        // Counted per case, so rows left by earlier cases do not count.
        const qint64 before = f.rows(*this);
        {
            // The first write waits on a busy worker while the second press comes, once the
            // first press's work has started.
            WorkerHold hold(db());
            QTest::mouseClick(save, Qt::LeftButton);
            settle();
            // If the first press already closed the dialog and deleted its button, there is
            // nothing left to press a second time.
            if (save) {
                QTest::mouseClick(save, Qt::LeftButton);
            }
        }
        // The !save branch covers dialogs whose button went away with them. One-press buttons
        // stay, and must be enabled again once their single write has finished.
        EXPECT_TRUE(waitUntil([&] { return modal() == nullptr && (!save || save->isEnabled()); })) << f.name;
        // A difference of 2 would mean the second press wrote as well, and 0 would mean neither
        // press stored anything.
        EXPECT_EQ(f.rows(*this) - before, 1) << f.name;
        // Only direct children are listed, and deleting them takes their descendants with them. A
        // recursive list would hold pointers that the first delete frees, and the next case would
        // find stale overlays.
        for (QWidget* w : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            delete w;
        }
    }
}

TEST_F(FormsTest, ARefusedWriteKeepsTheFormAndWhatWasTypedAndIsSaidOnce)
{
    // Counts each WriteFailures::failed emission. Its first argument is the notice text.
    QSignalSpy told(&WriteFailures::instance(), &WriteFailures::failed);
    for (const Form& f : forms()) {
        // Cleared per form, so each form's count covers only its own two presses.
        told.clear();
        const qint64 before = f.rows(*this);
        openAndFill(f);
        // The lock is taken only after the form is open and filled, so opening it and reading are
        // not held up and only the save meets the lock.
        holdLock();
        f.save(*this)->click();
        // The form waits for the database while it is held, then says why nothing was stored.
        ASSERT_TRUE(waitUntil([&] {
            QAbstractButton* save = f.save(*this);
            // A report alone is not enough: the re-enabled save button shows that the failed write
            // has finished and the form is ready for another press.
            return told.size() >= 1 && save && save->isEnabled();
        })) << f.name;
        EXPECT_NE(modal(), nullptr) << f.name;
        QStringList typed;
        for (QLineEdit* e : fields()) {
            typed << e->text();
        }
        // A form may have more line edits than texts, so only the typed leading fields are
        // compared.
        EXPECT_EQ(typed.mid(0, f.texts.size()), f.texts) << f.name;
        // This read succeeds while the lock is still held, because BEGIN IMMEDIATE blocks writers,
        // not readers.
        EXPECT_EQ(f.rows(*this), before) << f.name;

        // Once the other program lets go, the same press stores it.
        releaseLock();
        f.save(*this)->click();
        EXPECT_TRUE(waitUntil([&] { return modal() == nullptr; })) << f.name;
        EXPECT_EQ(f.rows(*this), before + 1) << f.name;
        // One report across both presses: the refused one. The successful second press reports
        // nothing.
        ASSERT_EQ(told.size(), 1) << f.name;
        EXPECT_EQ(told[0][0].toString(), kBusy) << f.name;
        for (QWidget* w : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            delete w;
        }
    }
}

TEST_F(FormsTest, ARefusedCanvasSaveIsSaidOnceAndThePageStaysUnsaved)
{
    // The page is parented to the window, so the fixture's window reset frees it.
    auto* screen = new CanvasEditorScreen(*container, QStringLiteral("note"), std::nullopt, window.get());
    screen->resize(window->size());
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->contentShown(); }));
    screen->state()->setTitle(QStringLiteral("Ideas"));
    // Setting the title must leave unsaved changes, or the save below would have nothing to write.
    ASSERT_TRUE(screen->state()->hasUnsavedChanges());

    QSignalSpy told(&WriteFailures::instance(), &WriteFailures::failed);
    holdLock();
    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return told.size() >= 1; }));
    // After the first report, settle(db()) lets any further writes run and fail, so the count of 1
    // below shows that a second report did not come.
    settle(db());
    EXPECT_EQ(told.size(), 1);
    EXPECT_EQ(told[0][0].toString(), kBusy);
    // The page still counts as unsaved after the refused write, so the next press retries it.
    EXPECT_TRUE(screen->state()->hasUnsavedChanges());
    EXPECT_EQ(rowsOf(db().canvasPages()), 0);

    releaseLock();
    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->state()->hasUnsavedChanges(); }));
    EXPECT_EQ(rowsOf(db().canvasPages()), 1);
}

TEST_F(FormsTest, FailedSavesOfTheDailyPageAreSaidOnce)
{
    // Guest mode with in-memory secure storage has to be in place before AuthBootstrap::load and
    // before the app is built, so that startup signs in as a guest.
    setProcessSecureStorage(std::make_shared<platform::MemorySecureStorage>());
    platform::PreferenceStore::shared().setString(QStringLiteral("auth_mode"), QStringLiteral("guest"));
    await(AuthBootstrap::load());
    // The container is moved into the app. From here on the test reaches it only through
    // app->container().
    app = std::make_unique<PlenoraApp>(std::move(container));
    app->resize(1280, 800);
    app->show();
    app->container().read(routerProvider)->go(QStringLiteral("/calendario/diario"));
    DailyCalendarScreen* page = nullptr;
    // Finds the page the router is showing and waits until its state has loaded, so no typing
    // happens during the load.
    ASSERT_TRUE(waitUntil([&] {
        auto* view = app->findChild<platform::RouterView*>();
        page = view ? qobject_cast<DailyCalendarScreen*>(view->currentPageWidget()) : nullptr;
        return page && !page->state()->isLoading();
    }));

    holdLock();
    QSignalSpy told(&WriteFailures::instance(), &WriteFailures::failed);
    // Three keystrokes, three saves that all fail.
    QTest::keyClicks(page->gratitude()->field(0), QStringLiteral("sol"));
    ASSERT_TRUE(waitUntil([&] { return told.size() >= 1; }));
    settle(db());  // the later saves fail too
    platform::ui::SnackBar* bar = platform::ui::SnackBar::of(app.get());
    // The snack bar shows the busy notice, and with nothing waiting behind it, the repeated
    // failures produced no further queued notices.
    EXPECT_EQ(bar->currentText(), kBusy);
    EXPECT_EQ(bar->waiting(), 0);
    releaseLock();
    app.reset();
}

}  // namespace
}  // namespace plenora::test
