#include "core/theme/app_colors.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_widgets.h"
#include "features/canvas/canvas_page_store.h"
#include "features/canvas/canvas_painter.h"
#include "features/canvas/canvas_search_field.h"
#include "features/canvas/color_picker_sheet.h"
#include "features/canvas/sticker_picker_sheet.h"

#include "app/repositories/repository_fixture.h"
#include "core/config/service_settings.h"
#include "platform/router/router_view.h"
#include "platform/system/folders.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "shared/widgets/progress_spinner.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <type_traits>

namespace plenora::test {
namespace {

using State = CanvasEditorScreenState;

class CanvasEditorTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        platform::Folders::setPicturesForTesting(dir.file(QStringLiteral("Imágenes")));
    }
    void TearDown() override
    {
        window.reset();
        RepositoryTest::TearDown();
    }

    std::unique_ptr<State> newState(const QString& type = QStringLiteral("note"), std::optional<QString> id = {})
    {
        auto s = std::make_unique<State>(*container, type, id);
        await(s->loadPage());
        return s;
    }

    // A stroke dragged from a to b through the sheet's handlers.
    static void drag(State& s, QPointF a, QPointF b)
    {
        s.onPanStart(a);
        s.onPanUpdate(b);
        s.onPanEnd();
    }

    std::vector<CanvasPage> pages()
    {
        const auto& t = db().canvasPages();
        return await(db().select(t).orderBy({t.id().asc()}).get());
    }

    void storePage(const QString& id, const QString& user, const QString& type, const QString& title,
                   std::optional<QString> content, int sortOrder = 0)
    {
        CanvasPagesCompanion c;
        c.id = id;
        c.userId = user;
        c.updatedAt = platform::Clock::now();
        c.syncStatus = QStringLiteral("synced");
        c.title = title;
        c.content = content;
        c.sortOrder = sortOrder;
        c.pageType = type;
        await(db().insert(db().canvasPages(), c));
    }

    CanvasEditorScreen* openScreen(const QString& type, std::optional<QString> id = {}, QSize size = {900, 800})
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        auto* screen = new CanvasEditorScreen(*container, type, id, window.get());
        screen->resize(size);
        window->show();
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->contentShown(); }));
        return screen;
    }

    QString snack() { return platform::ui::SnackBar::of(window.get())->currentText(); }

    std::unique_ptr<QWidget> window;
};

TEST_F(CanvasEditorTest, UndoHistoryKeepsThirtySnapshots)
{
    auto s = newState();
    EXPECT_FALSE(s->canUndo());
    for (int i = 0; i < 31; ++i) {
        drag(*s, {double(i), 0}, {double(i), 10});
    }
    EXPECT_EQ(s->strokes().size(), 31u);
    EXPECT_EQ(s->history().size(), 30u);
    for (int i = 0; i < 30; ++i) {
        s->undo();
    }
    ASSERT_EQ(s->strokes().size(), 1u);
    EXPECT_EQ(s->strokes()[0].points(), (std::vector<QPointF>{{0, 0}, {0, 10}}));
    EXPECT_FALSE(s->canUndo());
    s->undo();  // nothing left: no change
    EXPECT_EQ(s->strokes().size(), 1u);

    // A snapshot owns its point lists: later strokes do not reach into it.
    const CanvasStroke original = s->strokes()[0];
    const CanvasStroke copy = CanvasDrawing::cloneStroke(original);
    EXPECT_EQ(copy, original);
    EXPECT_NE(copy.points().data(), original.points().data());
}

TEST_F(CanvasEditorTest, DragsTapsAndTools)
{
    auto s = newState();
    // A drag that ends before any move leaves a snapshot and no stroke.
    s->onPanStart({5, 5});
    s->onPanEnd();
    EXPECT_TRUE(s->strokes().empty());
    EXPECT_EQ(s->history().size(), 1u);
    s->undo();
    EXPECT_TRUE(s->strokes().empty());

    // A tap on the sheet without a waiting sticker does nothing.
    s->onCanvasTap({5, 5});
    EXPECT_TRUE(s->stickers().empty());
    EXPECT_FALSE(s->canUndo());

    s->setPenWidth(8);
    s->setTool(CanvasTool::eraser);
    drag(*s, {1, 1}, {2, 2});
    ASSERT_EQ(s->strokes().size(), 1u);
    EXPECT_TRUE(s->strokes()[0].isEraser());
    EXPECT_EQ(s->strokes()[0].color(), 0u);
    EXPECT_DOUBLE_EQ(s->strokes()[0].width(), 20);

    // With the sticker tool a drag draws nothing and takes no snapshot.
    s->setPendingSticker(QStringLiteral("🦋"));
    EXPECT_EQ(s->tool(), CanvasTool::sticker);
    const std::size_t snapshots = s->history().size();
    drag(*s, {1, 1}, {9, 9});
    EXPECT_EQ(s->strokes().size(), 1u);
    EXPECT_EQ(s->history().size(), snapshots);

    // Placing: centred on the tap, 48, turned 0; then the tool is select and a drag draws in the
    // pen colour and width.
    s->onCanvasTap({40, 60});
    ASSERT_EQ(s->stickers().size(), 1u);
    EXPECT_EQ(s->stickers()[0], CanvasSticker(40, 60, QStringLiteral("🦋"), 48, 0));
    EXPECT_FALSE(s->pendingSticker());
    EXPECT_EQ(s->tool(), CanvasTool::select);
    s->choosePenColor(0xFFB8E0D2);
    s->setTool(CanvasTool::select);
    drag(*s, {0, 0}, {3, 3});
    EXPECT_EQ(s->strokes().back(), CanvasStroke({{0, 0}, {3, 3}}, 0xFFB8E0D2, 8, false));
    s->onCanvasTap({1, 1});  // nothing waits now
    EXPECT_EQ(s->stickers().size(), 1u);
}

TEST_F(CanvasEditorTest, StickerSelectionMovesResizesAndDeletes)
{
    auto s = newState();
    for (const char* e : {"🌸", "⭐", "🐱"}) {
        s->setPendingSticker(QString::fromUtf8(e));
        s->onCanvasTap({10, 10});
    }
    const std::size_t snapshots = s->history().size();
    s->selectSticker(1);
    s->moveSticker(1, {5, -2});
    s->resizeSticker(1, 90);
    EXPECT_EQ(s->stickers()[1], CanvasSticker(15, 8, QStringLiteral("⭐"), 90, 0));
    EXPECT_EQ(s->history().size(), snapshots) << "moving and resizing take no snapshot";

    s->deleteSticker(0);
    EXPECT_EQ(s->history().size(), snapshots + 1);
    ASSERT_EQ(s->stickers().size(), 2u);
    EXPECT_EQ(s->selectedSticker(), 1);
    EXPECT_EQ(s->stickers()[1].source(), QStringLiteral("🐱")) << "the same index now names the next sticker";
    EXPECT_TRUE(s->sizePanelShown());

    s->undo();  // the deletion
    s->undo();  // the third placement
    s->undo();  // the second
    EXPECT_EQ(s->stickers().size(), 1u);
    EXPECT_EQ(s->selectedSticker(), 1);
    EXPECT_FALSE(s->sizePanelShown()) << "the index past the end hides the size panel";
}

TEST_F(CanvasEditorTest, SavesGoStraightToCanvasPagesForTheCurrentUser)
{
    // A new page of a template: a new id, "Mi página", the page type, no queue entry.
    {
        auto s = newState(QStringLiteral("lines"));
        EXPECT_EQ(s->title(), QStringLiteral("Mi página"));
        drag(*s, {1.5, 2}, {3, 4});
        EXPECT_TRUE(await(s->save()));
        const auto rows = pages();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].id().size(), 36);
        EXPECT_EQ(rows[0].userId(), kGuest);
        EXPECT_EQ(rows[0].title(), QStringLiteral("Mi página"));
        EXPECT_EQ(rows[0].pageType(), QStringLiteral("lines"));
        EXPECT_EQ(rows[0].syncStatus(), QStringLiteral("pending"));
        EXPECT_EQ(rows[0].sortOrder(), 0);
        EXPECT_EQ(rows[0].content(), encodeCanvasContent(s->content()));
        EXPECT_EQ(rows[0].updatedAt(), frozenNow());
        await(db().remove(db().canvasPages(), {}));
    }
    // A new vision page.
    {
        auto s = newState(QStringLiteral("vision"));
        EXPECT_EQ(s->title(), QStringLiteral("Mi Vision Board"));
        await(s->save());
        ASSERT_EQ(pages().size(), 1u);
        EXPECT_EQ(pages()[0].title(), QStringLiteral("Mi Vision Board"));
        await(db().remove(db().canvasPages(), {}));
    }
    // An id without a row: the row is made with that id.
    {
        auto s = newState(QStringLiteral("dots"), QStringLiteral("p-1"));
        s->setTitle(QStringLiteral("  Ideas  "));
        await(s->save());
        ASSERT_EQ(pages().size(), 1u);
        EXPECT_EQ(pages()[0].id(), QStringLiteral("p-1"));
        EXPECT_EQ(pages()[0].title(), QStringLiteral("  Ideas  "));
    }
    // A stored page: read back, saved over, its sort order kept.
    storePage(QStringLiteral("p-2"), kGuest, QStringLiteral("canvas"), QStringLiteral("Bocetos"),
              QStringLiteral(R"({"strokes":[{"points":[{"x":1,"y":1},{"x":2,"y":2}]}],"stickers":[],"backgroundColor":4294967295})"),
              7);
    {
        auto s = newState(QStringLiteral("canvas"), QStringLiteral("p-2"));
        EXPECT_EQ(s->title(), QStringLiteral("Bocetos"));
        EXPECT_EQ(s->strokes().size(), 1u);
        EXPECT_EQ(s->sheetColor(), 0xFFFFFFFFu);
        drag(*s, {5, 5}, {6, 6});
        await(s->save());
        const auto rows = pages();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].id(), QStringLiteral("p-2"));
        EXPECT_EQ(rows[1].sortOrder(), 7);
        EXPECT_EQ(readCanvasContent(*rows[1].content()).content.strokes.size(), 2u);
    }
    EXPECT_TRUE(queued().empty());
}

TEST_F(CanvasEditorTest, PagesThatAreNotThisUsersDrawingOpenBlankAndStayUntouched)
{
    const QString drawing = QStringLiteral(R"({"strokes":[{"points":[{"x":1,"y":1},{"x":2,"y":2}]}]})");
    const QString reflection = QStringLiteral(R"({"focus":"Calma","answers":["a","b","c","d"]})");
    storePage(QStringLiteral("other"), QStringLiteral("someone-else"), QStringLiteral("canvas"), QStringLiteral("Suyo"), drawing);
    storePage(QStringLiteral("mine-r"), kGuest, QStringLiteral("onboarding"), QStringLiteral("Comienza por ti"), reflection);
    storePage(QStringLiteral("no-content"), kGuest, QStringLiteral("note"), QStringLiteral("Vacía"), std::nullopt);
    storePage(QStringLiteral("array"), kGuest, QStringLiteral("note"), QStringLiteral("Rara"), QStringLiteral("[1]"));
    const auto before = pages();

    for (const char* id : {"other", "mine-r", "no-content", "array"}) {
        SCOPED_TRACE(id);
        auto s = newState(QStringLiteral("canvas"), QString::fromLatin1(id));
        EXPECT_TRUE(s->isLoaded());
        EXPECT_TRUE(s->strokes().empty());
        EXPECT_EQ(s->title(), QStringLiteral("Mi página"));
        drag(*s, {1, 1}, {2, 2});
        await(s->save());
    }
    // The stored rows are as they were; the two foreign ones were saved as new pages of the user.
    const auto after = pages();
    ASSERT_EQ(after.size(), before.size() + 2);
    for (const CanvasPage& b : before) {
        const auto it = std::find_if(after.begin(), after.end(), [&](const CanvasPage& a) { return a.id() == b.id(); });
        ASSERT_NE(it, after.end());
        if (b.id() == QStringLiteral("other") || b.id() == QStringLiteral("mine-r")) {
            EXPECT_EQ(*it, b);
        }
    }
    int added = 0;
    for (const CanvasPage& a : after) {
        const bool known = std::any_of(before.begin(), before.end(), [&](const CanvasPage& b) { return b.id() == a.id(); });
        added += !known && a.userId() == kGuest && a.pageType() == QStringLiteral("canvas");
    }
    EXPECT_EQ(added, 2);

    // The reflection's own type is never written by the editor.
    auto s = newState(QStringLiteral("onboarding"));
    EXPECT_FALSE(await(s->save()));
    EXPECT_EQ(pages().size(), after.size());
    EXPECT_TRUE(queued().empty());
}

// The store asks for what it writes once the row's id is settled, just before the write, so a
// save writes what the page holds then; a write while one runs, or of the reflection page, asks
// for nothing and writes nothing.
TEST_F(CanvasEditorTest, PageStoreTakesWhatItWritesJustBeforeTheWrite)
{
    CanvasPageStore store(*container, QStringLiteral("note"), std::nullopt);
    QString title = QStringLiteral("Antes");
    int asked = 0;
    auto draft = [&] {
        ++asked;
        return CanvasPageDraft{title, CanvasContent{{}, {}, 0xFFE6E6FA}};
    };
    QCoro::Task<bool> first = store.write(draft);
    EXPECT_EQ(asked, 0) << "the row under the id is read first";
    EXPECT_FALSE(await(store.write(draft))) << "one write at a time";
    title = QStringLiteral("Después");  // edited while the row is read
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0].id(), store.saveId());
    EXPECT_EQ(pages()[0].title(), QStringLiteral("Después"));
    EXPECT_EQ(readCanvasContent(*pages()[0].content()).content.backgroundColor, 0xFFE6E6FAu);

    CanvasPageStore reflection(*container, QStringLiteral("onboarding"), std::nullopt);
    EXPECT_FALSE(await(reflection.write(draft)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pages().size(), 1u);
}

TEST_F(CanvasEditorTest, ScreenShowsTheStateAndItsControlsDrawAndSave)
{
    CanvasEditorScreen* screen = openScreen(QStringLiteral("dots"));
    EXPECT_EQ(screen->titleField()->text(), QStringLiteral("Mi página"));
    EXPECT_FALSE(screen->undoButton()->isEnabled());
    EXPECT_EQ(screen->undoButton()->toolTip(), QStringLiteral("Deshacer"));
    EXPECT_EQ(screen->exportButton()->toolTip(), QStringLiteral("Exportar imagen"));
    EXPECT_TRUE(screen->saveButton()->toolTip().isEmpty());
    EXPECT_EQ(screen->toolButtons()[0]->label(), QStringLiteral("Lápiz"));
    EXPECT_TRUE(screen->toolButtons()[0]->isSelected());
    EXPECT_EQ(screen->widthLabel()->text(), QStringLiteral("4px"));
    EXPECT_TRUE(screen->stickerHint()->isHidden());
    EXPECT_TRUE(screen->swatches()[5]->isCheckShown());
    // The palette icon in the ink pen stands on a cream disc on the dark toolbar, where ink
    // would vanish; in the light theme it needs none. Each paint follows the theme in force.
    auto backdropShown = [&] {
        screen->paletteButton()->grab();
        return screen->paletteButton()->backdrop();
    };
    EXPECT_EQ(backdropShown(), std::nullopt);
    platform::ui::setBrightness(screen, Brightness::dark);
    EXPECT_EQ(backdropShown(), std::optional<QColor>(AppColors::cream));
    platform::ui::setBrightness(screen, std::nullopt);
    EXPECT_EQ(backdropShown(), std::nullopt);

    CanvasPageArea* area = screen->pageArea();
    // A click starts no stroke and takes no snapshot; a drag draws one.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(screen->undoButton()->isEnabled());
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(area, QPoint(40, 30));
    QTest::mouseMove(area, QPoint(60, 45));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(60, 45));
    ASSERT_EQ(screen->state()->strokes().size(), 1u);
    EXPECT_EQ(screen->state()->strokes()[0].points().front(), QPointF(20, 20));
    EXPECT_TRUE(screen->undoButton()->isEnabled());

    // A swatch sets the pen colour and the pen; the slider the width.
    screen->toolButtons()[1]->click();
    EXPECT_EQ(screen->state()->tool(), CanvasTool::eraser);
    EXPECT_EQ(screen->sizePreview()->color(), AppColors::inkMuted);
    screen->swatches()[0]->click();
    EXPECT_EQ(screen->state()->tool(), CanvasTool::pen);
    EXPECT_EQ(screen->state()->penColor(), 0xFFF4C2C2u);
    EXPECT_TRUE(screen->swatches()[0]->isCheckShown());
    EXPECT_FALSE(screen->swatches()[5]->isCheckShown());
    screen->widthSlider()->setValue(24);
    EXPECT_EQ(screen->widthLabel()->text(), QStringLiteral("24px"));
    EXPECT_DOUBLE_EQ(screen->sizePreview()->targetDiameter(), 24);

    // A waiting sticker: the hint shows; a tap places it; its view selects, moves and deletes.
    screen->state()->setPendingSticker(QStringLiteral("🌸"));
    EXPECT_FALSE(screen->stickerHint()->isHidden());
    EXPECT_TRUE(screen->toolButtons()[2]->isSelected());
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(200, 200));
    ASSERT_EQ(area->stickerWidgets().size(), 1u);
    StickerWidget* sticker = area->stickerWidgets()[0];
    EXPECT_EQ(sticker->geometry(), QRect(176, 168, 56, 56));
    EXPECT_TRUE(area->sizePanel()->isHidden());
    QTest::mouseClick(sticker, Qt::LeftButton, {}, QPoint(24, 32));
    EXPECT_EQ(screen->state()->selectedSticker(), 0);
    EXPECT_FALSE(area->sizePanel()->isHidden());
    EXPECT_EQ(area->sizeSlider()->value(), 48);
    area->sizeSlider()->setValue(80);
    EXPECT_DOUBLE_EQ(screen->state()->stickers()[0].size(), 80);
    sticker = area->stickerWidgets()[0];
    const QPoint badge = sticker->badgeCenter().toPoint();
    QTest::mouseClick(sticker, Qt::LeftButton, {}, badge);
    EXPECT_TRUE(screen->state()->stickers().empty());
    EXPECT_TRUE(area->stickerWidgets().empty());

    screen->titleField()->setText(QStringLiteral("Mi lista"));
    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snack() == QStringLiteral("Página guardada"); }));
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0].title(), QStringLiteral("Mi lista"));
    EXPECT_EQ(pages()[0].pageType(), QStringLiteral("dots"));
}

TEST_F(CanvasEditorTest, ExportRendersThePageAreaAndWritesAPng)
{
    CanvasEditorScreen* screen = openScreen(QStringLiteral("lines"));
    screen->pageArea()->setFixedSize(1000, 600);
    screen->titleField()->setText(QStringLiteral("Mi día: ¿ideas?/..\\"));
    QApplication::processEvents();
    ASSERT_EQ(screen->pageArea()->size(), QSize(1000, 600));
    const std::optional<CanvasExport> out = await(screen->state()->exportImage());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->byteCount, 2400000);
    EXPECT_EQ(snack(), QStringLiteral("Imagen exportada (2343 KB)"));
    ASSERT_FALSE(out->filePath.isEmpty());
    EXPECT_EQ(QFileInfo(out->filePath).absolutePath(), QDir(dir.file(QStringLiteral("Imágenes"))).filePath(QStringLiteral("Plenora")));
    EXPECT_EQ(QFileInfo(out->filePath).fileName(), QStringLiteral("Mi_día_ideas_2025-06-18_10-30-00.png"));
    QImageReader reader(out->filePath);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    EXPECT_EQ(reader.size(), QSize(1000, 600));
    EXPECT_EQ(out->image.pixel(10, 10), kCanvasCream);

    // A second export in the same second gets its own file.
    const std::optional<CanvasExport> again = await(screen->state()->exportImage());
    ASSERT_TRUE(again);
    EXPECT_NE(again->filePath, out->filePath);
    EXPECT_TRUE(QFileInfo::exists(again->filePath));

    EXPECT_EQ(CanvasImageExport::fileName(QStringLiteral("   "), frozenNow()),
              QStringLiteral("pagina_2025-06-18_10-30-00.png"));
}

TEST_F(CanvasEditorTest, AnExportIsEncodedAndWrittenOffTheUiThreadOneAtATime)
{
    CanvasEditorScreen* screen = openScreen(QStringLiteral("lines"));
    // Rendered at once; the PNG is written on another thread while this one goes on.
    QCoro::Task<std::optional<CanvasExport>> first = screen->state()->exportImage();
    EXPECT_FALSE(await(screen->state()->exportImage()));  // a second press while it is written
    const std::optional<CanvasExport> out = await(std::move(first));
    ASSERT_TRUE(out);
    ASSERT_FALSE(out->filePath.isEmpty());
    EXPECT_EQ(QImageReader(out->filePath).size(), out->image.size());
    EXPECT_TRUE(snack().startsWith(QStringLiteral("Imagen exportada")));
    const std::optional<CanvasExport> next = await(screen->state()->exportImage());
    ASSERT_TRUE(next);
    EXPECT_NE(next->filePath, out->filePath);
}

TEST_F(CanvasEditorTest, AFailedExportWriteReportsNoSuccess)
{
    QFile blocker(dir.file(QStringLiteral("Imágenes")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    CanvasEditorScreen* screen = openScreen(QStringLiteral("note"));
    const std::optional<CanvasExport> out = await(screen->state()->exportImage());
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->filePath.isEmpty());
    EXPECT_FALSE(snack().startsWith(QStringLiteral("Imagen exportada")));
}

TEST_F(CanvasEditorTest, SheetsGiveColoursAndStickers)
{
    CanvasEditorScreen* screen = openScreen(QStringLiteral("note"));
    auto sheetOf = [&]() { return window->findChild<platform::ui::BottomSheet*>(); };

    // The palette opens with the pen colour; "Usar color" gives it back unchanged.
    QCoro::Task<void> pen = screen->pickPenColor();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<ColorPickerSheet*>() != nullptr; }));
    auto* colors = window->findChild<ColorPickerSheet*>();
    EXPECT_EQ(colors->hexLabel()->text(), QStringLiteral("#2D2A32"));
    EXPECT_DOUBLE_EQ(sheetOf()->extents().initial, 0.65);
    EXPECT_DOUBLE_EQ(sheetOf()->extents().max, 0.9);
    colors->searchField()->edit()->setText(QStringLiteral(" AZ "));
    ASSERT_EQ(colors->chips().size(), 2);
    EXPECT_EQ(colors->chips()[0]->namedColor().name, QStringLiteral("durazno"));
    EXPECT_TRUE(colors->searchField()->clearShown());
    colors->searchField()->edit()->setText(QStringLiteral("xyz"));
    EXPECT_TRUE(colors->chipRow()->isHidden());
    EXPECT_FALSE(colors->hsvField()->isHidden());
    colors->searchField()->clearAction()->trigger();
    EXPECT_EQ(colors->chips().size(), 30);
    colors->useButton()->click();
    await(std::move(pen));
    EXPECT_EQ(screen->state()->penColor(), kCanvasInk);

    // A chip and then a dismissal give nothing: the sheet colour stays.
    QCoro::Task<void> sheet = screen->pickSheetColor();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<ColorPickerSheet*>() != nullptr; }));
    colors = window->findChild<ColorPickerSheet*>();
    colors->chips()[15]->click();  // azul
    EXPECT_EQ(colors->hexLabel()->text(), QStringLiteral("#2196F3"));
    sheetOf()->dismiss();
    await(std::move(sheet));
    EXPECT_EQ(screen->state()->sheetColor(), kCanvasCream);

    // A chip and "Usar color" on the sheet colour.
    sheet = screen->pickSheetColor();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<ColorPickerSheet*>() != nullptr; }));
    colors = window->findChild<ColorPickerSheet*>();
    colors->chips()[1]->click();  // lavanda
    colors->useButton()->click();
    await(std::move(sheet));
    EXPECT_EQ(screen->state()->sheetColor(), 0xFFE6E6FAu);

    // The sticker picker: a dismissal keeps the tool; a tile gives its emoji to place.
    screen->toolButtons()[1]->click();
    QCoro::Task<void> pick = screen->pickSticker();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<StickerPickerSheet*>() != nullptr; }));
    sheetOf()->dismiss();
    await(std::move(pick));
    EXPECT_EQ(screen->state()->tool(), CanvasTool::eraser);
    EXPECT_FALSE(screen->state()->pendingSticker());

    pick = screen->pickSticker();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<StickerPickerSheet*>() != nullptr; }));
    auto* picker = window->findChild<StickerPickerSheet*>();
    EXPECT_DOUBLE_EQ(sheetOf()->extents().initial, 0.65);
    EXPECT_DOUBLE_EQ(sheetOf()->extents().min, 0.40);
    EXPECT_DOUBLE_EQ(sheetOf()->extents().max, 0.92);
    EXPECT_TRUE(picker->resultsSection()->isHidden());
    EXPECT_EQ(picker->extendedGrid()->tiles().size(), 32);
    for (int i = 0; i < 5; ++i) {
        picker->loadMoreButton()->click();
    }
    EXPECT_EQ(picker->extendedGrid()->tiles().size(), 136);
    // No key configured: "co" gives the 16 emoji of two categories.
    picker->searchField()->edit()->setText(QStringLiteral("co"));
    ASSERT_TRUE(waitUntil([&] { return !picker->state()->isLoading(); }));
    EXPECT_FALSE(picker->resultsSection()->isHidden());
    ASSERT_EQ(picker->resultsGrid()->tiles().size(), 16);
    picker->resultsGrid()->tiles()[3]->click();
    await(std::move(pick));
    EXPECT_EQ(screen->state()->pendingSticker(), StickerCatalog::hexToEmoji(QStringLiteral("1F370")));
    EXPECT_EQ(screen->state()->tool(), CanvasTool::sticker);
    EXPECT_EQ(snack(), QStringLiteral("Toca el canvas para colocar el sticker"));
}

// What the page area shows on screen while and after drawing equals the sheet drawn from scratch,
// though drags and sticker moves repaint from the cached sheet and never draw it anew.
TEST_F(CanvasEditorTest, PageAreaRepaintsFromItsCacheWhatAFreshDrawingShows)
{
    CanvasEditorScreen* screen = openScreen(QStringLiteral("dots"), {}, {700, 600});
    CanvasPageArea* area = screen->pageArea();
    State* s = screen->state();
    // The page area as it stands in the window's backing store (what the screen shows).
    auto shown = [&] {
        QApplication::processEvents();
        QApplication::processEvents();
        const QPoint at = area->mapTo(window.get(), QPoint(0, 0));
        return window->windowHandle()->screen()->grabWindow(window->winId(), at.x(), at.y(), area->width(), area->height())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    auto fresh = [&] {
        QImage image(area->size(), QImage::Format_ARGB32);
        QPainter p(&image);
        const CanvasStroke* live = s->currentStroke() ? &*s->currentStroke() : nullptr;
        CanvasPainter(s->strokes(), live, s->pageType(), s->sheetColor()).paint(p, QSizeF(area->size()));
        return image;
    };
    // The largest difference of a colour channel between the two, outside `skip`.
    auto difference = [&](QRect skip = {}) {
        const QImage a = shown();
        const QImage b = fresh();
        EXPECT_EQ(a.size(), b.size());
        int worst = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
            for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
                if (skip.contains(x, y)) {
                    continue;
                }
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
            }
        }
        return worst;
    };
    EXPECT_LE(difference(), 2);
    const int rebuilds = area->cacheRebuilds();

    // A pen stroke: shown as it grows, then as part of the sheet.
    screen->swatches()[1]->click();
    screen->widthSlider()->setValue(10);
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(40, 100));
    for (int x = 60; x <= 600; x += 30) {
        QTest::mouseMove(area, QPoint(x, 100 + (x % 90)));
    }
    EXPECT_LE(difference(), 2);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(600, 140));
    EXPECT_LE(difference(), 2);

    // An eraser across it clears the stroke and leaves the dots, while it is drawn and after.
    screen->toolButtons()[1]->click();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(300, 20));
    for (int y = 40; y <= 300; y += 20) {
        QTest::mouseMove(area, QPoint(300 + y / 10, y));
    }
    EXPECT_LE(difference(), 2);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(330, 300));
    EXPECT_LE(difference(), 2);
    EXPECT_EQ(area->cacheRebuilds(), rebuilds);

    // A sticker placed and dragged: the sheet around it stays right, nothing is drawn anew.
    s->setPendingSticker(QStringLiteral("🌸"));
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(200, 300));
    ASSERT_EQ(area->stickerWidgets().size(), 1u);
    StickerWidget* sticker = area->stickerWidgets()[0];
    QTest::mousePress(sticker, Qt::LeftButton, {}, QPoint(24, 32));
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(sticker, QPoint(24 + 6, 32 + 3));  // each move shifts the sticker by (6, 3)
    }
    QTest::mouseRelease(sticker, Qt::LeftButton, {}, QPoint(24, 32));
    EXPECT_EQ(s->stickers()[0].center(), QPointF(260, 330));
    EXPECT_EQ(sticker->geometry().topLeft(), QPoint(236, 298));
    EXPECT_LE(difference(sticker->geometry()), 2);
    EXPECT_EQ(area->cacheRebuilds(), rebuilds);

    // Undo, a new sheet colour and a new size draw the sheet anew.
    screen->undoButton()->click();  // the sticker
    screen->undoButton()->click();  // the eraser stroke
    EXPECT_LE(difference(), 2);
    s->setSheetColor(0xFF1A237E);
    EXPECT_LE(difference(), 2);
    window->resize(800, 500);
    screen->resize(800, 500);
    EXPECT_LE(difference(), 2);
    EXPECT_GT(area->cacheRebuilds(), rebuilds);
}

// The sheets work from the keyboard: Tab walks from the search field to the chips and tiles
// (never stopping on the lists that hold them), Space picks, Escape closes.
TEST_F(CanvasEditorTest, SheetsWorkFromTheKeyboard)
{
    CanvasEditorScreen* screen = openScreen(QStringLiteral("note"));
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // Tabs from the focused widget until one of type W has the focus; the stops passed on the way.
    auto tabTo = [&](auto* type, int limit) {
        using W = std::remove_pointer_t<decltype(type)>;
        std::vector<QWidget*> stops;
        for (int i = 0; i < limit; ++i) {
            QWidget* focused = QApplication::focusWidget();
            if (!focused) {
                break;
            }
            QTest::keyClick(focused, Qt::Key_Tab);
            stops.push_back(QApplication::focusWidget());
            if (qobject_cast<W*>(QApplication::focusWidget())) {
                break;
            }
        }
        return stops;
    };
    auto noListStops = [](const std::vector<QWidget*>& stops) {
        return std::none_of(stops.begin(), stops.end(),
                            [](QWidget* w) { return qobject_cast<QAbstractScrollArea*>(w) != nullptr; });
    };

    QCoro::Task<void> pen = screen->pickPenColor();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<ColorPickerSheet*>() != nullptr; }));
    auto* colors = window->findChild<ColorPickerSheet*>();
    colors->searchField()->edit()->setFocus();
    colors->searchField()->edit()->setText(QStringLiteral("azul"));
    QApplication::processEvents();  // the new chip shows
    std::vector<QWidget*> stops = tabTo(static_cast<NamedColorChip*>(nullptr), 4);
    EXPECT_TRUE(noListStops(stops));
    ASSERT_TRUE(qobject_cast<NamedColorChip*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(colors->hexLabel()->text(), QStringLiteral("#2196F3"));
    stops = tabTo(static_cast<QPushButton*>(nullptr), 4);
    EXPECT_TRUE(noListStops(stops));
    ASSERT_EQ(QApplication::focusWidget(), colors->useButton());
    QTest::keyClick(colors->useButton(), Qt::Key_Space);
    await(std::move(pen));
    EXPECT_EQ(screen->state()->penColor(), 0xFF2196F3u);

    QCoro::Task<void> pick = screen->pickSticker();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<StickerPickerSheet*>() != nullptr; }));
    auto* picker = window->findChild<StickerPickerSheet*>();
    picker->findChild<QLineEdit*>()->setFocus();
    stops = tabTo(static_cast<EmojiTile*>(nullptr), 4);
    EXPECT_TRUE(noListStops(stops));
    auto* tile = qobject_cast<EmojiTile*>(QApplication::focusWidget());
    ASSERT_TRUE(tile);
    QTest::keyClick(tile, Qt::Key_Space);
    await(std::move(pick));
    EXPECT_EQ(screen->state()->pendingSticker(), QStringLiteral("✨"));

    // Escape closes a sheet and leaves the editor open.
    pick = screen->pickSticker();
    ASSERT_TRUE(waitUntil([&] { return window->findChild<StickerPickerSheet*>() != nullptr; }));
    QTest::keyClick(window->findChild<StickerPickerSheet*>()->findChild<QLineEdit*>(), Qt::Key_Escape);
    await(std::move(pick));
    EXPECT_EQ(screen->state()->pendingSticker(), QStringLiteral("✨"));
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(CanvasEditorTest, RoutesOpenTheEditorAndItsBackArrowGoesToTheNotes)
{
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    window = std::make_unique<QWidget>();
    window->resize(900, 700);
    platform::RouterView* view = buildRouterView(*container, window.get());
    view->resize(window->size());
    window->show();
    platform::RouterModel& router = *container->read(routerProvider);

    // Opened without a page beneath: back goes to "/notas".
    router.go(QStringLiteral("/canvas/dots"));
    QApplication::processEvents();
    auto* editor = qobject_cast<CanvasEditorScreen*>(view->currentPageWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pageType(), QStringLiteral("dots"));
    EXPECT_FALSE(editor->pageId());
    ASSERT_TRUE(waitUntil([&] { return editor->contentShown(); }));
    editor->backButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router.currentLocation() == QStringLiteral("/notas"); }));

    // Pushed from the notes: saving returns there.
    router.push(QStringLiteral("/canvas/note?id=p%2F9"));
    QApplication::processEvents();
    editor = qobject_cast<CanvasEditorScreen*>(view->currentPageWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pageId(), QStringLiteral("p/9"));
    ASSERT_TRUE(waitUntil([&] { return editor->contentShown(); }));
    editor->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router.currentLocation() == QStringLiteral("/notas"); }));
    EXPECT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0].id(), QStringLiteral("p/9"));

    // Escape leaves the title field, then closes the page; Alt+Left closes it at once.
    for (bool alt : {false, true}) {
        router.push(QStringLiteral("/canvas/canvas"));
        QApplication::processEvents();
        editor = qobject_cast<CanvasEditorScreen*>(view->currentPageWidget());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(waitUntil([&] { return editor->contentShown(); }));
        window->activateWindow();
        editor->titleField()->setFocus();
        if (alt) {
            QTest::keyClick(editor->titleField(), Qt::Key_Left, Qt::AltModifier);
        } else {
            QTest::keyClick(editor->titleField(), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(router.currentLocation(), QStringLiteral("/canvas/canvas"));
            EXPECT_FALSE(editor->titleField()->hasFocus());
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        ASSERT_TRUE(waitUntil([&] { return router.currentLocation() == QStringLiteral("/notas"); }));
    }

    // The reflection's page opens as the reflection.
    router.push(QStringLiteral("/canvas/onboarding?id=x"));
    EXPECT_EQ(router.currentLocation(), QStringLiteral("/comienza"));
    EXPECT_EQ(pageRedirect(QStringLiteral("/canvas/onboarding")), QStringLiteral("/comienza"));
    EXPECT_FALSE(pageRedirect(QStringLiteral("/canvas/note")));
}

}  // namespace
}  // namespace plenora::test
