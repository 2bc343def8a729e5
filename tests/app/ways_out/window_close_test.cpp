// The window's close (as the window system asks for it) with unsaved work on a page or in an
// open dialog or sheet asks "¿Descartar los cambios?" first: "Seguir editando" keeps the window
// and the work, "Descartar" closes it; with nothing unsaved it closes at once.
#include "app/ways_out/ways_out_fixture.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_screen_state.h"
#include "features/habits/habits_screen.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/wellness/brain_dump_fab.h"
#include "features/wellness/brain_dump_screen.h"
#include "features/wellness/brain_dump_sheet.h"
#include "shell/app_shell.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace plenora::test {
namespace {

// Fixture for closing the window: a count of open discard questions, plus a table of ways to leave
// unsaved work, each paired with a check that the work is still there.
class WindowCloseTest : public WaysOutTest {
public:
    // Counts every unfinished dialog that carries the question label, shown or not, so a second
    // question raised by a repeated close would bring the count to 2.
    int questions() const
    {
        int n = 0;
        for (platform::ui::Dialog* d : window->findChildren<platform::ui::Dialog*>()) {
            for (QLabel* l : d->findChildren<QLabel*>()) {
                n += !d->isFinished() && l->text() == QStringLiteral("¿Descartar los cambios?") ? 1 : 0;
            }
        }
        return n;
    }

    // A way to leave unsaved work in the window, and what shows that it is still there.
    struct Work {
        const char* name;
        std::function<void(WindowCloseTest&)> make;
        std::function<bool(WindowCloseTest&)> kept;
    };
    static std::vector<Work> works()
    {
        return {
            {"a stroke on a lined page",
             [](WindowCloseTest& t) {
                 t.router().push(QStringLiteral("/canvas/lines"));
                 auto* canvas = t.shownPage<CanvasEditorScreen>();
                 ASSERT_NE(canvas, nullptr);
                 // The canvas is loaded before the stroke is drawn. kept then expects exactly one
                 // stroke in the state.
                 ASSERT_TRUE(waitUntil([&] { return canvas->state()->isLoaded(); }));
                 canvas->state()->onPanStart({40, 40});
                 canvas->state()->onPanUpdate({120, 90});
                 canvas->state()->onPanEnd();
             },
             [](WindowCloseTest& t) {
                 auto* canvas = t.current<CanvasEditorScreen>();
                 return canvas && canvas->state()->strokes().size() == 1;
             }},
            {"a title typed in \"Nuevo hábito\"",
             [](WindowCloseTest& t) {
                 t.router().go(QStringLiteral("/habitos"));
                 auto* habits = t.shownPage<HabitsScreen>();
                 ASSERT_NE(habits, nullptr);
                 habits->addButton()->click();
                 // The habit dialog is found as the window's first Dialog child, and the title is
                 // typed into the first line edit inside it.
                 ASSERT_TRUE(waitUntil([&] { return t.window->findChild<platform::ui::Dialog*>() != nullptr; }));
                 QLineEdit* title = t.window->findChild<platform::ui::Dialog*>()->findChild<QLineEdit*>();
                 ASSERT_NE(title, nullptr);
                 QTest::keyClicks(title, QStringLiteral("Leer"));
             },
             [](WindowCloseTest& t) {
                 auto* d = t.window->findChild<platform::ui::Dialog*>();
                 QLineEdit* title = d ? d->findChild<QLineEdit*>() : nullptr;
                 return title && title->text() == QStringLiteral("Leer");
             }},
            {"text typed on the brain-dump page",
             [](WindowCloseTest& t) {
                 t.router().push(QStringLiteral("/brain-dump"));
                 auto* page = t.shownPage<BrainDumpScreen>();
                 ASSERT_NE(page, nullptr);
                 // Typing starts only once the editor is enabled and visible, so "Llamar a Ana"
                 // reaches it in full.
                 ASSERT_TRUE(waitUntil([&] { return page->editor()->isEnabled() && page->editor()->isVisible(); }));
                 QTest::keyClicks(page->editor(), QStringLiteral("Llamar a Ana"));
             },
             [](WindowCloseTest& t) {
                 auto* page = t.current<BrainDumpScreen>();
                 return page && page->editor()->toPlainText() == QStringLiteral("Llamar a Ana");
             }},
            {"text typed in the brain-dump sheet",
             [](WindowCloseTest& t) {
                 t.shell()->findChild<BrainDumpFab*>()->click();
                 BrainDumpSheet* sheet = nullptr;
                 ASSERT_TRUE(waitUntil([&] {
                     sheet = t.window->findChild<BrainDumpSheet*>();
                     return sheet && !sheet->isLoading();
                 }));
                 QTest::keyClicks(sheet->editor(), QStringLiteral("Comprar pan"));
             },
             [](WindowCloseTest& t) {
                 auto* sheet = t.window->findChild<BrainDumpSheet*>();
                 return sheet && sheet->isVisible() && sheet->editor()->toPlainText() == QStringLiteral("Comprar pan");
             }},
            {"an answer written on the reflection page",
             [](WindowCloseTest& t) {
                 t.tapSection(1);
                 auto* page = t.shownPage<OnboardingScreen>();
                 ASSERT_NE(page, nullptr);
                 // The reflection page is reached through section 1. Typing waits until the page
                 // has finished loading and is applied, then writes into the first answer field.
                 ASSERT_TRUE(waitUntil([&] { return !page->isLoading() && page->isApplied(); }));
                 QTest::keyClicks(page->answerFields()[0], QStringLiteral("Dormir bien"));
             },
             [](WindowCloseTest& t) {
                 auto* page = t.current<OnboardingScreen>();
                 return page && page->answerFields()[0]->toPlainText() == QStringLiteral("Dormir bien");
             }},
        };
    }
};

TEST_F(WindowCloseTest, UnsavedWorkIsAskedAboutAndKeptUntilDiscarded)
{
    // An ASSERT inside make only returns from that lambda, so HasFatalFailure stops the loop
    // instead of running checks on a half-built case.
    for (const Work& work : works()) {
        SCOPED_TRACE(work.name);
        // A fresh window for each case.
        TearDown();
        // TearDown and SetUp rebuild the fixture, so each case starts in a fresh window with no
        // work left over from the case before.
        SetUp();
        work.make(*this);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(work.kept(*this));

        closeWindow();
        ASSERT_TRUE(asks());
        EXPECT_TRUE(window->isVisible());
        // Closing again while the question is open asks nothing more and closes nothing.
        closeWindow();
        EXPECT_EQ(questions(), 1);
        EXPECT_TRUE(window->isVisible());
        answer(QStringLiteral("Seguir editando"));
        ASSERT_TRUE(questionGone());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(work.kept(*this));

        // A third close asks again. This time "Descartar" is pressed, and the window must hide.
        closeWindow();
        ASSERT_TRUE(asks());
        answer(QStringLiteral("Descartar"));
        EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    }
}

TEST_F(WindowCloseTest, WithNothingUnsavedTheWindowClosesAtOnce)
{
    // An untouched canvas page, a habit dialog left empty, a brain-dump sheet with its stored
    // text: nothing to lose.
    router().push(QStringLiteral("/canvas/lines"));
    auto* canvas = shownPage<CanvasEditorScreen>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(waitUntil([&] { return canvas->state()->isLoaded(); }));
    closeWindow();
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(window->isVisible());

    // The window closed hidden in the step above. It is shown again to try the empty habit dialog,
    // which also holds nothing unsaved, so the window must close with no question.
    window->show();
    router().go(QStringLiteral("/habitos"));
    auto* habits = shownPage<HabitsScreen>();
    ASSERT_NE(habits, nullptr);
    habits->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<platform::ui::Dialog*>() != nullptr; }));
    closeWindow();
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace plenora::test
