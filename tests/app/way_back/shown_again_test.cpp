// Through the app's own route table and shell: a page the router shows again shows what other
// pages stored meanwhile and its next save keeps it; every way back returns where the user came
// from and never drops unsaved work without asking.
#include "app/ux/ux_fixture.h"
#include "data/repositories/daily_plan_repository.h"
#include "features/calendar/daily_calendar_screen.h"
#include "features/calendar/month_day_grid.h"
#include "features/calendar/monthly_calendar_screen.h"
#include "features/calendar/weekly_calendar_screen.h"
#include "features/calendar/weekly_day_card.h"
#include "core/theme/themed_label.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_widgets.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/eisenhower/eisenhower_screen.h"
#include "features/wellness/brain_dump_screen.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/desktop_wellness_widgets.h"
#include "shared/widgets/gratitude_journal.h"
#include "platform/async/log_failure.h"
#include "shared/widgets/hydration_widget.h"
#include "shared/widgets/routine_toggle.h"
#include "shared/widgets/self_care_tracker.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "support/await.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace plenora::test {
namespace {

class ShownAgainTest : public RouterViewTest {
protected:
    QWidget* page() const { return view->currentPageWidget(); }
    QString location() { return router().currentLocation(); }

    // Clicks the shown label that says `text` on the current page (a tile's or a card's label).
    ::testing::AssertionResult clickLabel(const QString& text)
    {
        QLabel* found = nullptr;
        waitUntil([&] {
            for (auto* label : page()->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == text) {
                    found = label;
                    return true;
                }
            }
            return false;
        });
        if (!found) {
            return ::testing::AssertionFailure() << "no \"" << text.toStdString() << "\" at " << location().toStdString();
        }
        QTest::mouseClick(found, Qt::LeftButton, {}, found->rect().center());
        return ::testing::AssertionSuccess();
    }

    platform::ui::IconButton* backArrow() const
    {
        for (auto* b : page()->findChildren<platform::ui::IconButton*>()) {
            if (b->isVisible() && b->toolTip() == QStringLiteral("Volver")) {
                return b;
            }
        }
        return nullptr;
    }

    std::optional<DailyPlan> storedDay(int month, int day)
    {
        return await(container->read(dailyPlanRepositoryProvider)->getPlan(month, day));
    }

    // The dialog open over the window, if any.
    platform::ui::Dialog* openDialog() const
    {
        for (auto* d : window->findChildren<platform::ui::Dialog*>()) {
            if (d->isVisible() && !d->isFinished()) {
                return d;
            }
        }
        return nullptr;
    }
    QPushButton* dialogButton(const QString& label) const
    {
        if (platform::ui::Dialog* d = openDialog()) {
            for (QPushButton* b : d->actionButtons()) {
                if (b->text() == label) {
                    return b;
                }
            }
        }
        return nullptr;
    }
};

// The daily page of 18 June is opened, left for the home page and brought back by the "Mes"
// tile and the day on the month, then by the "Semanas" tile and the day's card; a glass ticked
// on the home panel and a morning routine ticked on the week view show on it, and a letter typed
// in a gratitude line afterwards keeps both in storage.
TEST_F(ShownAgainTest, TheDailyPageShownAgainShowsAndKeepsWhatTheHomePanelAndTheWeekViewStored)
{
    tapSection(2);
    router().go(QStringLiteral("/calendario/diario"));
    QApplication::processEvents();
    DailyCalendarScreen* daily = current<DailyCalendarScreen>();
    ASSERT_TRUE(daily);
    ASSERT_TRUE(waitUntil([&] { return !daily->state()->isLoading(); }));
    EXPECT_FALSE(daily->selfCare()->glass(2)->isFilled());

    // Inicio: three glasses on the water panel.
    tapSection(0);
    auto* panels = page()->findChild<DesktopWellnessWidgets*>();
    ASSERT_TRUE(panels);
    ASSERT_TRUE(waitUntil([&] { return panels->hasPanels(); }));
    QTest::mouseClick(panels->hydration()->glass(2), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<DailyPlan> p = storedDay(5, 18);
        return p && p->hydrationGlasses() == 3;
    }));

    // "Mes", then the 18th: the router shows the daily page it kept.
    ASSERT_TRUE(clickLabel(QStringLiteral("Mes")));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/calendario/mensual"); }));
    auto* month = current<MonthlyCalendarScreen>();
    ASSERT_TRUE(month);
    auto* grid = month->findChild<MonthDayGrid*>();
    ASSERT_TRUE(grid);
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && !grid->rectOfDay(18).isEmpty(); }));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->rectOfDay(18).center().toPoint());
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/calendario/diario"); }));
    ASSERT_EQ(current<DailyCalendarScreen>(), daily) << "the router was to show the page it kept";
    EXPECT_TRUE(waitUntil([&] { return daily->selfCare()->glass(2)->isFilled(); }));

    // Inicio again, "Semanas": the morning routine of the 18th on its card, then the card.
    tapSection(0);
    ASSERT_TRUE(clickLabel(QStringLiteral("Semanas")));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/calendario/semanal"); }));
    auto* week = current<WeeklyCalendarScreen>();
    ASSERT_TRUE(week);
    WeeklyDayCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (WeeklyDayCard* c : week->cards()) {
            if (c->date() == QDate(2025, 6, 18) && c->selfCare()->glass(2)->isFilled()) {
                card = c;
            }
        }
        return card != nullptr;
    }));
    card->selfCare()->morningToggle()->click();
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<DailyPlan> p = storedDay(5, 18);
        return p && p->skincareAm();
    }));
    QTest::mouseClick(card->nameLabel(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/calendario/diario"); }));
    ASSERT_EQ(current<DailyCalendarScreen>(), daily);
    EXPECT_TRUE(waitUntil([&] { return daily->selfCare()->morningToggle()->isChecked(); }));

    // One letter in a gratitude line.
    QLineEdit* line = daily->gratitude()->field(0);
    line->setFocus();
    QTest::keyClicks(line, QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<DailyPlan> p = storedDay(5, 18);
        return p && DailyWellness::fromPlan(p).gratitude().value(0) == QStringLiteral("a");
    }));
    const std::optional<DailyPlan> stored = storedDay(5, 18);
    EXPECT_EQ(stored->hydrationGlasses(), 3);
    EXPECT_TRUE(stored->skincareAm());
    EXPECT_FALSE(stored->skincarePm());
}

// The games hub opened from the home page's tile goes back to the home page, by its arrow,
// Escape, Alt+Left and the mouse's back button; opened from the habits page it goes back there.
TEST_F(ShownAgainTest, TheGamesHubGoesBackToWhereItWasOpenedFrom)
{
    for (int how = 0; how < 4; ++how) {
        SCOPED_TRACE(how);
        tapSection(0);
        ASSERT_TRUE(clickLabel(QStringLiteral("Juegos")));
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/juegos"); }));
        QWidget* hub = page();
        if (how == 0) {
            ASSERT_TRUE(backArrow());
            QTest::mouseClick(backArrow(), Qt::LeftButton);
        } else if (how == 1) {
            QTest::keyClick(hub, Qt::Key_Escape);
        } else if (how == 2) {
            QTest::keyClick(hub, Qt::Key_Left, Qt::AltModifier);
        } else {
            QTest::mouseClick(hub, Qt::BackButton, {}, QPoint(5, 5));
        }
        EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/"); })) << location().toStdString();
        EXPECT_EQ(router().currentBranch(), 0);
    }
    tapSection(4);
    router().push(QStringLiteral("/juegos"));
    QApplication::processEvents();
    ASSERT_TRUE(backArrow());
    QTest::mouseClick(backArrow(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/habitos"); })) << location().toStdString();
}

// Escape and Alt+Left on the daily page do what its arrow does: back to the week when the day
// was gone to, back to the home page when its tile opened it. Escape in a gratitude line first
// leaves the line, keeping what was typed.
TEST_F(ShownAgainTest, TheDailyPageGoesBackWithEscapeAndAltLeft)
{
    struct Case {
        bool fromTile;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString origin;
    };
    const Case cases[] = {{false, Qt::Key_Escape, {}, "/calendario/semanal"},
                          {false, Qt::Key_Left, Qt::AltModifier, "/calendario/semanal"},
                          {true, Qt::Key_Escape, {}, "/"},
                          {true, Qt::Key_Left, Qt::AltModifier, "/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin.toStdString() + (c.key == Qt::Key_Escape ? " Escape" : " Alt+Left"));
        tapSection(0);
        if (c.fromTile) {
            ASSERT_TRUE(clickLabel(QStringLiteral("Días")));
        } else {
            tapSection(2);
            router().go(QStringLiteral("/calendario/diario"));
        }
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/calendario/diario"); }));
        auto* daily = current<DailyCalendarScreen>();
        ASSERT_TRUE(daily);
        ASSERT_TRUE(waitUntil([&] { return !daily->state()->isLoading(); }));
        QWidget* target = daily;
        if (c.key == Qt::Key_Escape) {
            QLineEdit* line = daily->gratitude()->field(1);
            line->setFocus(Qt::MouseFocusReason);
            const QString typed = line->text() + QStringLiteral("x");
            QTest::keyClicks(line, QStringLiteral("x"));
            QTest::keyClick(line, Qt::Key_Escape);
            EXPECT_EQ(location(), QStringLiteral("/calendario/diario"));
            EXPECT_EQ(line->text(), typed);
            target = window->focusWidget() ? window->focusWidget() : daily;
        }
        QTest::keyClick(target, c.key, c.mods);
        EXPECT_TRUE(waitUntil([&] { return location() == c.origin; })) << location().toStdString();
    }
}

// A stroke on the canvas editor, then the sticker sheet: the first Escape closes the sheet
// only; the second, Alt+Left and the mouse's back button each ask "¿Descartar los cambios?";
// "Seguir editando" (or Escape) keeps the page and its stroke, "Descartar" leaves.
TEST_F(ShownAgainTest, TheCanvasEditorAsksBeforeEveryWayBackDropsItsStrokes)
{
    tapSection(0);
    router().push(QStringLiteral("/notas"));
    router().push(QStringLiteral("/canvas/dots"));
    QApplication::processEvents();
    auto* editor = current<CanvasEditorScreen>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(waitUntil([&] { return editor->state()->isLoaded(); }));
    CanvasEditorScreenState* state = editor->state();
    state->onPanStart(QPointF(20, 20));
    state->onPanUpdate(QPointF(60, 60));
    state->onPanEnd();
    ASSERT_EQ(state->strokes().size(), 1u);

    // The sticker sheet, and Escape twice.
    QAbstractButton* sticker = nullptr;
    for (auto* b : editor->findChildren<QAbstractButton*>()) {
        if (b->toolTip() == QStringLiteral("Sticker") || b->text() == QStringLiteral("Sticker")) {
            sticker = b;
        }
    }
    ASSERT_TRUE(sticker);
    QTest::mouseClick(sticker, Qt::LeftButton);
    platform::ui::ModalOverlay* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* o : window->findChildren<platform::ui::ModalOverlay*>()) {
            if (o->isVisible() && !o->isFinished()) {
                sheet = o;
            }
        }
        return sheet != nullptr;
    }));
    QPointer<platform::ui::ModalOverlay> sheetAlive(sheet);
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : sheet, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheetAlive || sheetAlive->isFinished(); }));
    EXPECT_EQ(location(), QStringLiteral("/canvas/dots"));
    QApplication::processEvents();

    const auto focused = [&]() -> QWidget* {
        QWidget* f = window->focusWidget();
        return f && editor->isAncestorOf(f) ? f : editor;
    };
    // The second Escape asks; Escape on the question dismisses it and keeps editing.
    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; })) << "nothing asked";
    EXPECT_TRUE(dialogButton(QStringLiteral("Descartar")));
    ASSERT_TRUE(dialogButton(QStringLiteral("Seguir editando")));
    QTest::keyClick(openDialog(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openDialog() == nullptr; }));
    EXPECT_EQ(location(), QStringLiteral("/canvas/dots"));

    // Alt+Left asks; "Seguir editando" keeps the page and its stroke.
    QTest::keyClick(focused(), Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return dialogButton(QStringLiteral("Seguir editando")) != nullptr; }));
    dialogButton(QStringLiteral("Seguir editando"))->click();
    ASSERT_TRUE(waitUntil([&] { return openDialog() == nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(location(), QStringLiteral("/canvas/dots"));
    EXPECT_EQ(current<CanvasEditorScreen>(), editor);
    EXPECT_EQ(state->strokes().size(), 1u);

    // The mouse's back button asks; "Descartar" leaves without writing.
    QTest::mouseClick(editor->pageArea(), Qt::BackButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return dialogButton(QStringLiteral("Descartar")) != nullptr; }));
    dialogButton(QStringLiteral("Descartar"))->click();
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/notas"); })) << location().toStdString();
    const auto& t = db().canvasPages();
    EXPECT_TRUE(await(db().select(t).get()).empty());

    // A page with nothing changed leaves at once.
    router().push(QStringLiteral("/canvas/dots"));
    QApplication::processEvents();
    editor = current<CanvasEditorScreen>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(waitUntil([&] { return editor->state()->isLoaded(); }));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/notas"); }));
    EXPECT_EQ(openDialog(), nullptr);
}

// The brain-dump page with text not saved asks before its ways out (the home button too);
// once saved it leaves at once.
TEST_F(ShownAgainTest, TheBrainDumpPageAsksBeforeDroppingTextNotSaved)
{
    tapSection(0);
    router().push(QStringLiteral("/brain-dump"));
    QApplication::processEvents();
    auto* page = current<BrainDumpScreen>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    QTest::keyClicks(page->editor(), QStringLiteral("idea"));

    QTest::keyClick(page->editor(), Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return dialogButton(QStringLiteral("Seguir editando")) != nullptr; }));
    dialogButton(QStringLiteral("Seguir editando"))->click();
    ASSERT_TRUE(waitUntil([&] { return openDialog() == nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(location(), QStringLiteral("/brain-dump"));
    EXPECT_EQ(page->editor()->toPlainText(), QStringLiteral("idea"));

    page->scaffold()->homeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; })) << "nothing asked";
    QTest::keyClick(openDialog(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openDialog() == nullptr; }));
    EXPECT_EQ(location(), QStringLiteral("/brain-dump"));

    await(page->save());
    QTest::keyClick(page->editor(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/"); })) << location().toStdString();
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(ShownAgainTest, TheEisenhowerPageAsksBeforeItsEscapeOrAltLeftDropsTasksNotSaved)
{
    tapSection(0);
    router().push(QStringLiteral("/eisenhower"));
    QApplication::processEvents();
    auto* page = current<EisenhowerScreen>();
    ASSERT_TRUE(page);
    platform::logFailure(page->addTo(page->state().matrix().front().first), QStringLiteral("test"));
    ASSERT_TRUE(waitUntil([&] { return openDialog() != nullptr; }));
    QTest::keyClicks(openDialog()->findChild<QLineEdit*>(), QStringLiteral("Llamar"));
    dialogButton(QStringLiteral("OK"))->click();
    ASSERT_TRUE(waitUntil([&] { return openDialog() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return page->state().matrix().front().second.last() == QStringLiteral("Llamar"); }));

    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::AltModifier, Qt::Key_Left)}) {
        page->scaffold()->setFocus();
        QTest::keyClick(page->scaffold(), keys.key(), keys.keyboardModifiers());
        ASSERT_TRUE(waitUntil([&] { return dialogButton(QStringLiteral("Seguir editando")) != nullptr; }))
            << "nothing asked";
        dialogButton(QStringLiteral("Seguir editando"))->click();
        ASSERT_TRUE(waitUntil([&] { return openDialog() == nullptr; }));
        QApplication::processEvents();
        EXPECT_EQ(location(), QStringLiteral("/eisenhower"));
    }
    // Once saved, a way back asks nothing.
    page->saveButton()->click();
    ASSERT_FALSE(page->saveButton()->isEnabled());  // while it writes
    ASSERT_TRUE(waitUntil([&] { return page->saveButton()->isEnabled(); }));
    QApplication::processEvents();
    QTest::keyClick(page->scaffold(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return location() != QStringLiteral("/eisenhower"); })) << location().toStdString();
    EXPECT_EQ(openDialog(), nullptr);
}

}  // namespace
}  // namespace plenora::test
