// What a page shows can always be reached and read: the floating brain-dump button stands
// below every section's page (it covers no last item, title or hour label at any width), and a
// canvas page drawn in a wider window scrolls sideways in a narrower one.
#include "app/ways_out/ways_out_fixture.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_screen_state.h"
#include "features/canvas/canvas_editor_widgets.h"
#include "features/wellness/brain_dump_fab.h"
#include "shell/app_shell.h"

#include <QScrollArea>
#include <QScrollBar>

namespace plenora::test {
namespace {

class PageRoomTest : public WaysOutTest {};

TEST_F(PageRoomTest, TheBrainDumpButtonCoversNoPartOfAnySectionsPage)
{
    for (const int width : {1280, 700}) {
        SCOPED_TRACE(width);
        window->resize(width, 720);
        QApplication::processEvents();
        for (int section = 0; section < 6; ++section) {
            SCOPED_TRACE(section);
            tapSection(section);
            QWidget* page = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                page = view->currentPageWidget();
                return page && page->isVisible();
            }));
            auto* fab = shell()->findChild<BrainDumpFab*>();
            ASSERT_NE(fab, nullptr);
            const QRect button(fab->mapTo(window.get(), QPoint()), fab->size());
            const QRect shown(page->mapTo(window.get(), QPoint()), page->size());
            EXPECT_FALSE(button.intersects(shown)) << "page " << router().currentLocation().toStdString();
            EXPECT_TRUE(fab->isVisible());
        }
    }
}

TEST_F(PageRoomTest, ACanvasPageWiderThanTheWindowScrollsSideways)
{
    window->resize(1280, 720);
    router().push(QStringLiteral("/canvas/lines"));
    CanvasEditorScreen* canvas = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        canvas = current<CanvasEditorScreen>();
        return canvas && canvas->isVisible() && canvas->state()->isLoaded();
    }));
    // A stroke drawn out to the right edge of the wide window.
    canvas->state()->onPanStart({200, 100});
    canvas->state()->onPanUpdate({1200, 140});
    canvas->state()->onPanEnd();
    QApplication::processEvents();
    QScrollArea* wide = canvas->findChild<QScrollArea*>(QStringLiteral("canvasScroller"));
    EXPECT_TRUE(wide == nullptr || wide->horizontalScrollBar()->maximum() == 0);

    window->resize(700, 720);
    QApplication::processEvents();
    QScrollArea* scroller = canvas->findChild<QScrollArea*>(QStringLiteral("canvasScroller"));
    ASSERT_NE(scroller, nullptr);
    QScrollBar* bar = scroller->horizontalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    EXPECT_GE(canvas->pageArea()->width(), 1200);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    // The stroke's end is on screen once scrolled.
    const QPoint end = canvas->pageArea()->mapTo(scroller->viewport(), QPoint(1200, 140));
    EXPECT_TRUE(scroller->viewport()->rect().contains(end));
}

}  // namespace
}  // namespace plenora::test
