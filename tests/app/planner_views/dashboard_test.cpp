/*
 * Tests for the dashboard page, built on the PlannerTest fixture. They check the Google card's
 * subtitle for each sync state and the tap that signs in and then syncs. They also check the tile
 * grid's column break and the tile navigation, tiles made after the first frame, and the
 * timeless-mode switch across a rebuilt container. SetUp swaps a FakeGoogle into the container
 * before any page opens, so every page made in these tests talks to the fake.
 */
#include "features/dashboard/dashboard_screen.h"

#include "app/planner_views/planner_fixture.h"
#include "core/providers/timeless_mode.h"
#include "core/theme/themed_label.h"
#include "features/google_calendar/google_calendar_service.h"
#include "features/google_calendar/google_calendar_sync.h"
#include "platform/ui/aspect_grid_layout.h"
#include "platform/ui/first_frame.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/script_heading.h"
#include "support/settle.h"

#include <QTest>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace plenora::test {
namespace {

using namespace std::chrono_literals;

// A Google service whose sign-in gives a fixed answer after a short wait, counting the calls.
class FakeGoogle : public GoogleCalendarService {
public:
    // Read only when a call returns, so a test can change it between two taps.
    bool answer = false;
    int signIns = 0;
    // Goes up only after the 30 ms wait. Waiting on it, rather than on signIns, tells a test that
    // the sign-in coroutine has returned its answer.
    int signInsDone = 0;
    // Counts calls to signInUnlessSignedIn. The tests treat a rise here as the sign that a sync
    // began.
    int syncSignIns = 0;
    QCoro::Task<bool> signIn() override
    {
        ++signIns;
        // The wait keeps the sign-in pending across event-loop turns, which is what lets a test
        // delete the page while a sign-in is still running.
        co_await QCoro::sleepFor(30ms);
        ++signInsDone;
        co_return bool(answer);
    }
    QCoro::Task<bool> signInUnlessSignedIn() override
    {
        ++syncSignIns;
        co_return bool(answer);
    }
};

class DashboardTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        google = std::make_shared<FakeGoogle>();
        // The factory captures its own shared_ptr copy, so every read of the provider returns this
        // one fake, upcast to the service type.
        std::shared_ptr<FakeGoogle> g = google;
        // Done after PlannerTest::SetUp, because that is where the container is made.
        container->overrideProvider(googleCalendarServiceProvider,
                                    [g](platform::Ref&) { return std::shared_ptr<GoogleCalendarService>(g); });
    }
    std::shared_ptr<FakeGoogle> google;
};

TEST_F(DashboardTest, TheGoogleCardSaysWhatTheSyncStateHolds)
{
    // One row per sync state, giving the subtitle that the static googleSubtitle must return for
    // it.
    struct Case {
        bool connected;
        bool syncing;
        std::optional<QString> message;
        QString subtitle;
    };
    // From the rows: a message shows while syncing or connected; a connected idle state with no
    // message invites a new sync. A state that is neither connected nor syncing always shows the
    // connect prompt, even when it holds a message such as a cancelled sign-in.
    const Case cases[] = {
        {false, true, QStringLiteral("Importando eventos de Google…"), "Importando eventos de Google…"},
        {true, true, std::nullopt, "Sincronizando…"},
        {true, false, QStringLiteral("Sincronizado: 2 importados, 1 exportados"), "Sincronizado: 2 importados, 1 exportados"},
        {true, false, std::nullopt, "Toca para sincronizar de nuevo"},
        {false, false, QStringLiteral("Cancelaste el inicio de sesión con Google."), "Conectar cuenta y vincular calendarios"},
        {false, false, std::nullopt, "Conectar cuenta y vincular calendarios"},
    };
    for (const Case& c : cases) {
        GoogleCalendarSyncState s;
        s.connected = c.connected;
        s.syncing = c.syncing;
        s.message = c.message;
        EXPECT_EQ(DashboardScreen::googleSubtitle(s), c.subtitle);
    }

    // A page opened with the default sync state shows the connect prompt and the calendar button,
    // and hides the spinner.
    DashboardScreen* screen = openPage<DashboardScreen>();
    EXPECT_EQ(screen->heading()->title(), "Guía de Atajos");
    EXPECT_EQ(screen->heading()->subtitle(), "Tu agenda atemporal, siempre a mano");
    EXPECT_EQ(screen->googleTitle()->text(), "Google Calendar");
    EXPECT_EQ(screen->googleSubtitleView()->text(), "Conectar cuenta y vincular calendarios");
    EXPECT_EQ(screen->googleIcon(), "calendar_month");
    EXPECT_TRUE(screen->openCalendarButton()->isVisible());
    EXPECT_EQ(screen->openCalendarButton()->toolTip(), "Abrir Google Calendar");
    EXPECT_FALSE(screen->googleSpinner()->isVisible());
}

TEST_F(DashboardTest, ATapSyncsOnlyAfterASignInThatGaveAnAccount)
{
    DashboardScreen* screen = openPage<DashboardScreen>();
    google->answer = false;
    QTest::mouseClick(screen->googleTitle(), Qt::LeftButton);
    // The page's continuation runs only after the fake's 30 ms wait, so the test waits on the
    // finished count before checking that a refused sign-in started no sync and left the state at
    // its default.
    ASSERT_TRUE(waitUntil([&] { return google->signInsDone == 1; }));
    settle(db());  // what the page does with the answer
    EXPECT_EQ(google->syncSignIns, 0);
    EXPECT_EQ(container->read(googleCalendarSyncProvider), GoogleCalendarSyncState());
    EXPECT_EQ(screen->googleSubtitleView()->text(), "Conectar cuenta y vincular calendarios");

    google->answer = true;
    QTest::mouseClick(screen->googleTitle(), Qt::LeftButton);
    // With answer true, the same tap leads to a sync; the wait ends when the sync state reports
    // connected, and the card then shows zero counts and the sync icon.
    ASSERT_TRUE(waitUntil([&] { return container->read(googleCalendarSyncProvider).connected; }));
    EXPECT_EQ(google->syncSignIns, 1);
    EXPECT_EQ(screen->googleSubtitleView()->text(), "Sincronizado: 0 importados, 0 exportados");
    EXPECT_EQ(screen->googleIcon(), "sync");

    // A page closed while the sign-in runs starts no sync.
    const int before = google->syncSignIns;
    // Calling connectGoogle directly hands the task to the test, so the page can be deleted while
    // the task is still suspended in the fake's wait.
    QCoro::Task<void> tap = screen->connectGoogle();
    delete screen;
    // Running the rest of the task after the page is gone must not reach signInUnlessSignedIn, so
    // the count stays at `before`.
    await(std::move(tap));
    settle(db());
    EXPECT_EQ(google->syncSignIns, before);
}

TEST_F(DashboardTest, TenTilesInThreeColumnsOnlyAboveSevenHundredAndEachPushesItsPage)
{
    // Three columns only strictly above 700: 700 gives 2 and 701 gives 3.
    EXPECT_EQ(DashboardScreen::columnsFor(700), 2);
    EXPECT_EQ(DashboardScreen::columnsFor(701), 3);
    // The router is put at "/" before the page opens, so the tile tap at the end can be checked as
    // a push from there.
    platform::RouterModel& router = routerAt(QStringLiteral("/"));
    DashboardScreen* screen = openPage<DashboardScreen>();
    ASSERT_EQ(screen->tiles().size(), 10);
    const QStringList labels{"Mes", "Semanas", "Días", "Notas", "Juegos", "Metas", "Comidas", "Vision Board",
                             "Brain dump", "Estudio"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(screen->tiles()[i]->shortcut().label, labels[i]);
        // The first tile is drawn larger, with a 32 icon and a 20 label against 26 and 16 for the
        // rest.
        EXPECT_EQ(screen->tiles()[i]->iconSize(), i == 0 ? 32 : 26);
        EXPECT_EQ(screen->tiles()[i]->labelSize(), i == 0 ? 20 : 16);
    }
    for (int width : {700, 701}) {
        // The width is set on the tile box itself, and processEvents lets the layout run before
        // the positions are read.
        screen->tilesBox()->setFixedWidth(width);
        QCoreApplication::processEvents();
        int firstRow = 0;
        // The size of the first row is the number of tiles sharing the first tile's y: 2 at 700
        // wide and 3 at 701.
        for (BentoTile* t : screen->tiles()) {
            firstRow += t->y() == screen->tiles()[0]->y() ? 1 : 0;
        }
        EXPECT_EQ(firstRow, width > 700 ? 3 : 2) << width;
        const QRect r = screen->tiles()[0]->geometry();
        // Tiles keep a width:height near 1.15, so a tile 115 px wide is about 100 px high, within
        // 0.02.
        EXPECT_NEAR(double(r.width()) / r.height(), 1.15, 0.02);
    }

    // Tile 3 is "Notas". canPop being true afterwards shows that the tap pushed /notas on top of
    // "/" rather than replacing it.
    QTest::mouseClick(screen->tiles()[3]->labelView(), Qt::LeftButton);
    ASSERT_TRUE(locationBecomes(QStringLiteral("/notas")));
    ASSERT_TRUE(router.canPop());
    router.pop();
    EXPECT_EQ(router.currentLocation(), "/");
}

TEST_F(DashboardTest, MadeBeforeTheFirstFrameItsTilesFollowItInTheRoomKeptForThem)
{
    // The grid's height, and so the page's length.
    const auto gridHeight = [](DashboardScreen* screen) { return screen->tilesBox()->heightForWidth(960); };
    // A page made without FirstFrame::watch builds its ten tiles in its constructor; its grid
    // height at width 960 becomes the reference for the deferred page.
    DashboardScreen* atOnce = openPage<DashboardScreen>();
    ASSERT_EQ(atOnce->tiles().size(), 10) << "a page made later than the start builds its tiles at once";
    const int height = gridHeight(atOnce);
    ASSERT_GT(height, 900);
    delete atOnce;

    // After watch(), the next page starts with no tiles. The checks below show that the grid
    // already reserves the full height and that the tiles fill it later.
    platform::ui::FirstFrame::watch();
    DashboardScreen* screen = openPage<DashboardScreen>();
    screen->show();  // the window is up already
    EXPECT_TRUE(screen->tiles().isEmpty());
    EXPECT_EQ(gridHeight(screen), height) << "the scroll bar does not change when the tiles come";
    // Done only when all ten tiles exist and the last one is visible.
    ASSERT_TRUE(waitUntil([&] { return screen->tiles().size() == 10 && screen->tiles()[9]->isVisible(); }));
    EXPECT_EQ(gridHeight(screen), height);
    for (int i = 0; i < 10; ++i) {
        // The tiles come in the same order as dashboardShortcuts().
        EXPECT_EQ(screen->tiles()[i]->shortcut().label, dashboardShortcuts()[std::size_t(i)].label);
    }
}

TEST_F(DashboardTest, TheTimelessSwitchShowsTheCycleAndItsChoiceSurvivesARestart)
{
    // The clock is fixed so that the cycle number in the timeless text comes from a known date.
    platform::Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    DashboardScreen* screen = openPage<DashboardScreen>();
    // With preferences cleared by the fixture, timeless mode starts on.
    EXPECT_TRUE(screen->timelessSwitch()->isChecked());
    EXPECT_EQ(screen->timelessTextView()->text(), "Ciclo 3 activo — los meses no tienen año fijo.");
    screen->timelessSwitch()->click();
    // The provider is read right after the click with no wait, so the switch updates it at once.
    EXPECT_FALSE(container->read(timelessModeProvider));
    EXPECT_EQ(screen->timelessTextView()->text(), "Modo calendario normal con año visible.");

    // A new start reads the stored choice.
    window.reset();
    // The old window, and the page in it, went first, because that page was built on a reference
    // to the container being replaced. The new container reuses the same database, which stays
    // owned by the fixture.
    container = std::make_unique<platform::ProviderContainer>();
    AppDatabase* raw = database.get();
    container->overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
    // Read before any page exists, so the false can only come from the choice stored by the first
    // click.
    EXPECT_FALSE(container->read(timelessModeProvider));
    window = std::make_unique<QWidget>();
    screen = openPage<DashboardScreen>();
    EXPECT_FALSE(screen->timelessSwitch()->isChecked());
    EXPECT_EQ(screen->timelessTextView()->text(), "Modo calendario normal con año visible.");
    screen->timelessSwitch()->click();
    EXPECT_TRUE(container->read(timelessModeProvider));
    EXPECT_EQ(screen->timelessTextView()->text(), "Ciclo 3 activo — los meses no tienen año fijo.");
}

}  // namespace
}  // namespace plenora::test
