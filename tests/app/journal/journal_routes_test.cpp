/*
 * Drives the app router inside a real, shown window and checks which page widget is visible after
 * each navigation. It also checks how the keyboard back actions behave. The fixture signs in,
 * builds the router view from the provider container, then shows and activates the window. It
 * waits for activation so that key clicks have a focused widget to reach. Pages appear
 * asynchronously, so each test navigates through the router and then polls with waitUntil.
 */
#include "app/repositories/repository_fixture.h"
#include "features/eisenhower/eisenhower_screen.h"
#include "features/goals/goals_screen.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/wellness/vision_board_screen.h"
#include "platform/ui/bottom_sheet.h"
#include "router/app_router.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace plenora::test {
namespace {

class JournalRoutesTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        signIn(QStringLiteral("cloud-user"));
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        view = buildRouterView(*container, window.get());
        view->resize(window->size());
        window->show();
        window->activateWindow();
        // QTest::keyClick is aimed at QApplication::focusWidget, which has nothing to return until
        // the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        // The pages are children of the window, so they are deleted here, before the base teardown
        // runs.
        window.reset();
        RepositoryTest::TearDown();
    }
    platform::RouterModel& router() { return *container->read(routerProvider); }

    template <typename Page>
    Page* shown()
    {
        // Only a visible child counts, so a hidden page of the same type is passed over. The first
        // visible match is returned, or null if none is visible.
        for (Page* p : window->findChildren<Page*>()) {
            if (p->isVisible()) {
                return p;
            }
        }
        return nullptr;
    }

    std::unique_ptr<QWidget> window;
    QWidget* view = nullptr;
};

TEST_F(JournalRoutesTest, TheJournalPagesStandAtTheirRoutes)
{
    router().go(QStringLiteral("/comienza"));
    EXPECT_TRUE(waitUntil([&] { return shown<OnboardingScreen>() != nullptr; }));
    router().go(QStringLiteral("/metas"));
    EXPECT_TRUE(waitUntil([&] { return shown<GoalsScreen>() != nullptr; }));
    router().go(QStringLiteral("/eisenhower"));
    EXPECT_TRUE(waitUntil([&] { return shown<EisenhowerScreen>() != nullptr; }));
    router().go(QStringLiteral("/vision-board"));
    EXPECT_TRUE(waitUntil([&] { return shown<VisionBoardScreen>() != nullptr; }));
}

TEST_F(JournalRoutesTest, EscapeAndAltLeftLeaveAFullWindowPageButEscapeFirstClosesItsSheet)
{
    struct Case {
        QString path;
        QString fallback;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Each case names a full-window page, its back key and modifiers, and where back leads when
    // nothing lies beneath it. /eisenhower falls back to /calendario/diario and the others fall
    // back to /.
    const std::vector<Case> cases = {
        {QStringLiteral("/metas"), QStringLiteral("/"), Qt::Key_Escape, Qt::NoModifier},
        {QStringLiteral("/vision-board"), QStringLiteral("/"), Qt::Key_Left, Qt::AltModifier},
        {QStringLiteral("/eisenhower"), QStringLiteral("/calendario/diario"), Qt::Key_Escape, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Pushed over the habits page: back pops to it.
        router().go(QStringLiteral("/habitos"));
        router().push(c.path);
        // Waits for focus to land before pressing, because the click goes to whichever widget
        // holds focus.
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_TRUE(waitUntil([&] { return router().currentLocation() == QStringLiteral("/habitos"); }));
        // Opened on its own: back goes to the fallback path.
        router().go(c.path);
        // Focus alone could still be on the page left behind, so the location must match as well
        // before the key is sent.
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != nullptr && router().currentLocation() == c.path; }));
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_TRUE(waitUntil([&] { return router().currentLocation() == c.fallback; }));
    }

    router().go(QStringLiteral("/metas"));
    ASSERT_TRUE(waitUntil([&] { return shown<GoalsScreen>() != nullptr; }));
    // With the add-goal sheet open and its title field focused, Escape must close the sheet and
    // nothing more.
    shown<GoalsScreen>()->showAddGoal();
    AddGoalSheet* sheet = window->findChild<AddGoalSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->titleEdit()->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window->findChild<AddGoalSheet*>() == nullptr; }));
    // Runs pending events so that any navigation started by the same Escape would have happened
    // before the location is checked.
    QApplication::processEvents();
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/metas"));
}

}  // namespace
}  // namespace plenora::test
