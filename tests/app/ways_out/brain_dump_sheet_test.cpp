// The brain-dump sheet keeps typed text until the user chooses to discard it: Escape and a
// click outside ask first, as its page does.
#include "app/ways_out/ways_out_fixture.h"
#include "features/wellness/brain_dump_fab.h"
#include "features/wellness/brain_dump_sheet.h"
#include "features/wellness/brain_dump_store.h"
#include "platform/ui/bottom_sheet.h"
#include "shell/app_shell.h"

#include <QPlainTextEdit>

#include <functional>

namespace plenora::test {
namespace {

// Fixture for the brain-dump sheet: helpers that open the sheet from the floating button, find the
// one still open, and read back what the store holds for the sheet's day.
class BrainDumpSheetTest : public WaysOutTest {
protected:
    // The sheet while it is open (one that ended may wait a moment to be deleted).
    BrainDumpSheet* shownSheet() const
    {
        // A sheet counts as open only if its overlay exists, has not finished and the sheet is
        // visible; findChild alone could return a sheet that has closed but is not yet deleted.
        for (BrainDumpSheet* sheet : window->findChildren<BrainDumpSheet*>()) {
            const platform::ui::ModalOverlay* layer = platform::ui::ModalOverlay::of(sheet);
            if (layer && !layer->isFinished() && sheet->isVisible()) {
                return sheet;
            }
        }
        return nullptr;
    }
    // Clicks the floating button and waits for an open sheet that is done loading. The wait's
    // result is ignored, so this returns null on timeout and each caller asserts on it.
    BrainDumpSheet* openSheet()
    {
        shell()->findChild<BrainDumpFab*>()->click();
        BrainDumpSheet* sheet = nullptr;
        waitUntil([&] {
            sheet = shownSheet();
            return sheet && !sheet->isLoading();
        });
        return sheet;
    }
    QString storedDump()
    {
        // Reads the same day the sheet edits; value_or gives an empty string when nothing is
        // stored for that day.
        const DayKey key = brainDumpDayOf(*container);
        return await(loadBrainDump(container->read(dailyPlanRepositoryProvider), key.month, key.day)).value_or(QString());
    }
};

// Stores "Stored" first, so the sheet opens with that text and a discard can be told apart from a
// save that writes the typed text.
TEST_F(BrainDumpSheetTest, TheBrainDumpSheetAsksBeforeItsTypedTextGoesAndStoresNothingWhenDiscarded)
{
    {
        const DayKey key = brainDumpDayOf(*container);
        await(saveBrainDump(container->read(dailyPlanRepositoryProvider), key.month, key.day, QStringLiteral("Stored")));
    }
    struct Dismissal {
        const char* name;
        std::function<void(BrainDumpSheetTest&, BrainDumpSheet*)> run;
    };
    // Each case gets the test and the open sheet. The click lands on the overlay 10 px below its
    // top and halfway across, a spot the case counts as outside the sheet.
    const std::vector<Dismissal> dismissals{
        {"Escape", [](BrainDumpSheetTest& t, BrainDumpSheet*) { t.press(Qt::Key_Escape); }},
        {"a click outside",
         [](BrainDumpSheetTest&, BrainDumpSheet* sheet) {
             auto* layer = platform::ui::ModalOverlay::of(sheet);
             QTest::mouseClick(layer, Qt::LeftButton, Qt::NoModifier, QPoint(layer->width() / 2, 10));
             QApplication::processEvents();
         }},
    };
    for (const Dismissal& d : dismissals) {
        SCOPED_TRACE(d.name);
        BrainDumpSheet* sheet = openSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->editor()->toPlainText(), QStringLiteral("Stored"));
        // Moving to the end makes the typed text append, so "Stored" plus " y mas" gives "Stored y
        // mas", as checked below.
        sheet->editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(sheet->editor(), QStringLiteral(" y mas"));

        d.run(*this, sheet);
        ASSERT_TRUE(asks());
        answer(QStringLiteral("Seguir editando"));
        ASSERT_TRUE(questionGone());
        // The same sheet object must still be open after "Seguir editando"; a sheet that closed
        // and reopened would fail here.
        ASSERT_EQ(shownSheet(), sheet);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->editor()->toPlainText(), QStringLiteral("Stored y mas"));

        // The second round discards: the sheet must close and the store must still hold "Stored",
        // not the unsaved " y mas".
        d.run(*this, sheet);
        ASSERT_TRUE(asks());
        answer(QStringLiteral("Descartar"));
        EXPECT_TRUE(waitUntil([&] { return shownSheet() == nullptr; }));
        EXPECT_EQ(storedDump(), QStringLiteral("Stored"));
    }
    // With only the stored text it goes at once, asking nothing.
    BrainDumpSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shownSheet() == nullptr; }));
    EXPECT_EQ(question(), nullptr);
}

}  // namespace
}  // namespace plenora::test
