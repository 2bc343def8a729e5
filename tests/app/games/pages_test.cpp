/*
 * Drives the whole app as a stored guest user, through its games pages. The fixture sets up an
 * in-memory secure storage and a guest auth mode, loads the auth bootstrap, and then builds and
 * shows the app. Each test moves through the router model or through real clicks, key presses and
 * drags. After each action it calls settle() so the queued events run. It then checks the router's
 * location or the state of the widgets that are visible. Several instances of a page widget can
 * exist as children of the app, so the helpers pick the one that is visible now.
 */
#include "app.h"
#include "core/theme/app_colors.h"
#include "core/theme/themed_label.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_repository.h"
#include "features/habits/games/game_kit.h"
#include "features/habits/games/games_hub_screen.h"
#include "features/habits/games/puzzles/mini_crossword_screen.h"
#include "features/habits/games/puzzles/sudoku_screen.h"
#include "features/habits/games/puzzles/word_search_screen.h"
#include "platform/store/preference_store.h"
#include "platform/store/secure_storage.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/shell_back_header.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/settle.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

// The app for a stored guest, on a temp preference file.
class GamesAppTest : public AppTest {
protected:
    // The order matters: storage and the "auth_mode" preference are set before AuthBootstrap::load
    // runs, and the app is built only after that load has been awaited, so it starts from the
    // loaded guest state.
    void SetUp() override
    {
        setProcessSecureStorage(std::make_shared<platform::MemorySecureStorage>());
        platform::PreferenceStore::shared().setString(QStringLiteral("auth_mode"), QStringLiteral("guest"));
        await(AuthBootstrap::load());
        app = std::make_unique<PlenoraApp>(std::make_unique<platform::ProviderContainer>());
        // The width of 1280 is above the 600 pixels below which the crossword shows on-screen
        // keys; the last test shrinks the window to 500 to check that switch.
        app->resize(1280, 720);
        app->show();
        // Runs the pending show and resize events so every test starts with laid-out, visible
        // widgets.
        QApplication::processEvents();
    }
    // Destroys the app and all its widgets, so no page state carries over into the next test.
    void TearDown() override { app.reset(); }
    // The router model held in the app's provider container; tests drive navigation through it
    // directly.
    platform::RouterModel& router() { return *app->container().read(routerProvider); }
    void settle() { test::settle(); }
    // The page shown now: the visible scaffold's title.
    SubPageScaffold* shownScaffold()
    {
        // findChildren searches the whole widget tree, and pages further down the stack may still
        // exist while hidden, so only a visible scaffold counts; returns nullptr when none is
        // shown.
        for (SubPageScaffold* s : app->findChildren<SubPageScaffold*>()) {
            if (s->isVisible()) {
                return s;
            }
        }
        return nullptr;
    }
    GamesHubScreen* hub()
    {
        // Same search as shownScaffold, for the games hub; returns nullptr when the hub is not on
        // screen.
        for (GamesHubScreen* h : app->findChildren<GamesHubScreen*>()) {
            if (h->isVisible()) {
                return h;
            }
        }
        return nullptr;
    }

    std::unique_ptr<PlenoraApp> app;
};

// Opens every game card on every tab of the hub, checks that it lands on a full page outside the
// shell, and checks that the page's back arrow returns to the hub on the same tab.
TEST_F(GamesAppTest, EveryCardOpensItsPageAndTheBackArrowReturnsToTheHub)
{
    // Go then push, so that "/habitos" lies below the hub in the stack; the final back click
    // depends on this.
    router().go(QStringLiteral("/habitos"));
    router().push(QStringLiteral("/juegos"));
    settle();
    ASSERT_NE(hub(), nullptr);
    EXPECT_EQ(hub()->tabs()->index(), 0);
    int opened = 0;
    // Three tabs. gameItemsByTab() gives each tab's items in the same order as that tab's cards,
    // so card i opens items[i].route.
    for (int tab = 0; tab < 3; ++tab) {
        hub()->tabBar()->setCurrentIndex(tab);  // a tap on the tab moves the view
        EXPECT_EQ(hub()->tabView()->currentIndex(), tab);
        const auto& items = gameItemsByTab()[size_t(tab)];
        for (size_t i = 0; i < items.size(); ++i) {
            // Card order in the tab's list matches the item order.
            GlassCard* card = hub()->lists()[tab]->cards()[qsizetype(i)];
            QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
            settle();
            EXPECT_EQ(router().currentLocation(), items[i].route);
            // Game pages are shown without the app shell.
            EXPECT_FALSE(router().shellShown());
            QWidget* page = nullptr;
            // Scans for visible widgets whose parent is the RouterView. The last match wins, so
            // page ends up as the route's page widget that is shown.
            for (QWidget* w : app->findChildren<QWidget*>()) {
                if (w->isVisible() && w->parentWidget() && w->parentWidget()->inherits("plenora::platform::RouterView")) {
                    page = w;
                }
            }
            ASSERT_NE(page, nullptr) << items[i].route.toStdString();
            SubPageScaffold* frame = page->findChild<SubPageScaffold*>();
            ASSERT_NE(frame, nullptr) << items[i].route.toStdString();
            // A game page's fallback is the hub. The scaffold uses this path for its back action
            // when the stack has nothing below.
            EXPECT_EQ(frame->fallbackPath(), QStringLiteral("/juegos"));
            frame->backButton()->click();
            settle();
            EXPECT_EQ(router().currentLocation(), QStringLiteral("/juegos")) << items[i].route.toStdString();
            ASSERT_NE(hub(), nullptr);
            // Coming back keeps the tab that was open before the card was tapped.
            EXPECT_EQ(hub()->tabs()->index(), tab);
            ++opened;
        }
    }
    // 11 cards in all across the three tabs.
    EXPECT_EQ(opened, 11);
    // The hub's back button pops to the habits page below it.
    hub()->header()->backButton()->click();
    settle();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/habitos"));
}

TEST_F(GamesAppTest, BackKeysLeaveAGameAndTheHubWithoutPageBelowGoesToHabits)
{
    // The hub sits directly below the word search, so each back key should pop to "/juegos".
    router().go(QStringLiteral("/juegos"));
    router().push(QStringLiteral("/juegos/sopa"));
    settle();
    SubPageScaffold* frame = shownScaffold();
    ASSERT_NE(frame, nullptr);
    // Escape acts as back.
    QTest::keyClick(frame, Qt::Key_Escape);
    settle();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/juegos"));
    router().push(QStringLiteral("/juegos/sudoku9"));
    settle();
    frame = shownScaffold();
    ASSERT_NE(frame, nullptr);
    // Alt+Left acts as back too.
    QTest::keyClick(frame, Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/juegos"));
    // A game opened with nothing below it goes to the hub's path.
    router().go(QStringLiteral("/juegos/anagrama"));
    settle();
    shownScaffold()->backButton()->click();
    settle();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/juegos"));
    // The hub reached without a page below: its back button goes to "/habitos", home to "/".
    router().go(QStringLiteral("/juegos"));
    settle();
    // The header's home button goes to the root path "/".
    hub()->header()->homeButton()->click();
    settle();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/"));
    router().go(QStringLiteral("/juegos"));
    settle();
    ASSERT_NE(hub(), nullptr);
    // With nothing below the hub, its back button still reaches "/habitos".
    hub()->header()->backButton()->click();
    settle();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/habitos"));
}

// Checks that a sideways drag on a card changes the hub's tab instead of opening a game. It then
// checks swipe(): it takes a distance, and its return value says whether the tab changed.
TEST_F(GamesAppTest, DraggingTheListsSideways)
{
    router().go(QStringLiteral("/juegos"));
    settle();
    GamesHubScreen* h = hub();
    ASSERT_NE(h, nullptr);
    GlassCard* card = h->lists()[0]->cards()[0];
    const QPoint start = card->rect().center();
    // Press, a move of -60 with the left button held, then release at -120. The card sees a
    // 120-pixel leftward drag, not a click.
    QTest::mousePress(card, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(-60, 0)), card->mapToGlobal(QPointF(start + QPoint(-60, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &move);
    QTest::mouseRelease(card, Qt::LeftButton, {}, start + QPoint(-120, 0));
    settle();
    // Index 0 to index 1.
    EXPECT_EQ(h->tabs()->index(), 1);  // a leftward drag shows the next tab
    EXPECT_EQ(h->tabBar()->currentIndex(), 1);
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/juegos"));  // and opened no game
    // A positive distance of 80 goes back one tab, from 1 to 0, and returns true.
    EXPECT_TRUE(h->tabs()->swipe(80));
    EXPECT_EQ(h->tabs()->index(), 0);
    // At index 0 there is no earlier tab, so the same swipe returns false and the index stays at
    // 0.
    EXPECT_FALSE(h->tabs()->swipe(80));  // no tab before the first
    EXPECT_FALSE(h->tabs()->swipe(-20));  // too short
}

// Fills the empty cells of a board by backtracking; false when it has no solution.
bool solve(SudokuBoard& b)
{
    // Works in place on any square board. For n = 9 it uses 3×3 boxes, and for any other size it
    // uses 2×2 boxes.
    const int n = int(b.size());
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            if (b[size_t(r)][size_t(c)] != 0) {
                continue;
            }
            // Takes the first empty cell in row-major order. It tries digits 1..n there, places
            // the first one isValid accepts, and recurses for the rest of the board.
            for (int d = 1; d <= n; ++d) {
                if (SudokuGenerator::isValid(b, r, c, d, n, n == 9 ? 3 : 2)) {
                    b[size_t(r)][size_t(c)] = d;
                    if (solve(b)) {
                        return true;
                    }
                    // A dead end further on: undo this digit and try the next one.
                    b[size_t(r)][size_t(c)] = 0;
                }
            }
            // No digit fits this cell, so the caller must back up. Later cells are never reached
            // from here.
            return false;
        }
    }
    // Reached only when no cell is zero, so the board is full.
    return true;
}

// The board at "/juegos/sudoku" is 4×4: the loops and the cell width use 4. The test solves the
// board through real clicks and keys, then checks the single completion message and that the clear
// and new-game buttons work.
TEST_F(GamesAppTest, SudokuWithTheKeyboardAndThePad)
{
    router().go(QStringLiteral("/juegos"));
    router().push(QStringLiteral("/juegos/sudoku"));
    settle();
    auto* page = app->findChild<SudokuScreen*>();
    ASSERT_NE(page, nullptr);
    // Collects each message the page's snack bar shows, so the test can check how many were sent.
    auto* snack = platform::ui::SnackBar::of(page);
    QStringList messages;
    QObject::connect(snack, &platform::ui::SnackBar::messageShown, [&](const QString& t) { messages << t; });
    // A pad press with no selected cell must not change the board. The final count of one message
    // shows it also shows nothing.
    page->pad()[0]->click();  // no selection
    // Solve it: fill every empty cell through the keyboard with the digit that fits.
    SudokuBoard solution = page->state().grid();
    ASSERT_TRUE(solve(solution));
    std::vector<std::pair<int, int>> empty;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (page->state().grid()[size_t(r)][size_t(c)] == 0) {
                empty.emplace_back(r, c);
            }
        }
    }
    ASSERT_FALSE(empty.empty());
    // Each cell is a quarter of the grid's width. With a width of 400, cell (1, 2) is clicked at
    // (250, 150), its centre.
    const double cell = page->grid()->width() / 4.0;
    for (const auto& [r, c] : empty) {
        QTest::mouseClick(page->grid(), Qt::LeftButton, {}, QPoint(int((c + 0.5) * cell), int((r + 0.5) * cell)));
        EXPECT_EQ(page->state().selectedRow(), r);
        // Key_0 plus the digit gives the key for that digit, for example Key_3 for 3. Keys go to
        // the scaffold, which passes them on to the board.
        QTest::keyClick(page->scaffold(), Qt::Key(Qt::Key_0 + solution[size_t(r)][size_t(c)]));
    }
    settle();
    EXPECT_TRUE(SudokuGeneratorHelper::isComplete(page->state().grid()));
    // Exactly one completion message: the earlier pad press added none.
    EXPECT_EQ(messages, QStringList({QStringLiteral("¡Sudoku completado!")}));
    // Backspace clears the selected cell, which is the last one filled, so the board is no longer
    // complete.
    QTest::keyClick(page->scaffold(), Qt::Key_Backspace);
    EXPECT_FALSE(SudokuGeneratorHelper::isComplete(page->state().grid()));
    // Clear, then new game; a new game drops the selection and sends no further message.
    page->clearButton()->click();
    page->newGameButton()->click();
    EXPECT_FALSE(page->state().selectedRow().has_value());
    EXPECT_EQ(messages.size(), 1);
}

// Checks that finding a word search word turns only its chip green. In the crossword, it fills
// every cell with the right letter and checks the title's counter and the completion count.
TEST_F(GamesAppTest, WordSearchChipsTurnGreenAndTheCrosswordCountsAndCelebrates)
{
    router().go(QStringLiteral("/juegos"));
    router().push(QStringLiteral("/juegos/sopa"));
    settle();
    auto* search = app->findChild<WordSearchScreen*>();
    ASSERT_NE(search, nullptr);
    // Taps the first and then the last cell of the first placed word, which is the pair that finds
    // a word.
    const PlacedWord& w = search->state().gen().placed()[0];
    QTest::mouseClick(search->grid(), Qt::LeftButton, {}, search->cellCentre(w.cells.front().first, w.cells.front().second));
    QTest::mouseClick(search->grid(), Qt::LeftButton, {}, search->cellCentre(w.cells.back().first, w.cells.back().second));
    for (games::Pill* chip : search->chips()) {
        // A chip counts as green when its fill's green channel equals mint's and its alpha is
        // above 0.55. That must hold for the found word's chip and for no other chip.
        EXPECT_EQ(chip->fill().green() == AppColors::mint.green() && chip->fill().alphaF() > 0.55, chip->text() == w.word)
            << chip->text().toStdString();
    }
    // Pops back to the hub and opens the crossword on top of it.
    router().pop();
    router().push(QStringLiteral("/juegos/crucigrama"));
    settle();
    auto* cross = app->findChild<MiniCrosswordScreen*>();
    ASSERT_NE(cross, nullptr);
    // At 1280 pixels wide, the on-screen keys stay hidden.
    EXPECT_FALSE(cross->isKeyboardShown());
    EXPECT_EQ(cross->scaffold()->titleLabel()->text(), QStringLiteral("Crucigrama mini · 0/15"));
    // Walks the 9×5 grid. For each non-block cell it clicks the cell and types the lowercase
    // solution letter into the focused widget.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (!MiniCrosswordScreenState::isBlock(r, c)) {
                QTest::mouseClick(cross->grid(), Qt::LeftButton, {}, cross->cellCentre(r, c));
                const QString letter = QString(MiniCrosswordScreenState::solutionAt(r, c)).toLower();
                // The event's text carries the letter; the key code is only Key_Ntilde for "ñ" and
                // Key_A for the rest, so the state must read the text.
                QKeyEvent press(QEvent::KeyPress, letter == QStringLiteral("ñ") ? Qt::Key_Ntilde : Qt::Key_A,
                                Qt::NoModifier, letter);
                QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, letter);
                // The click moves focus to the widget that takes letters, so events go to whatever
                // holds focus now.
                QApplication::sendEvent(QApplication::focusWidget(), &press);
                QApplication::sendEvent(QApplication::focusWidget(), &release);
            }
        }
    }
    EXPECT_EQ(cross->scaffold()->titleLabel()->text(), QStringLiteral("Crucigrama mini · 15/15"));
    // Completion was announced once for the full grid.
    EXPECT_EQ(cross->completionsShown(), 1);
    // A further right letter opens it again (the first dialog closed first).
    for (platform::ui::Dialog* d : app->findChildren<platform::ui::Dialog*>()) {
        d->dismiss();
    }
    settle();
    // Typing "z" into cell (8, 0) afterwards raises the completion count to 2.
    QTest::mouseClick(cross->grid(), Qt::LeftButton, {}, cross->cellCentre(8, 0));
    QTest::keyClick(QApplication::focusWidget(), 'z');
    EXPECT_EQ(cross->completionsShown(), 2);
    // Under 600 pixels of window width the on-screen keys show.
    app->resize(500, 720);
    settle();
    EXPECT_TRUE(cross->isKeyboardShown());
}

}  // namespace
}  // namespace plenora::test
