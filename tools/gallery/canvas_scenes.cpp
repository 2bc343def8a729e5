// The canvas editor with a drawn page, and its two sheets.
#include "gallery/scenes.h"

#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_search_field.h"
#include "features/canvas/color_picker_sheet.h"
#include "features/canvas/sticker_picker_sheet.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QLineEdit>

#include <cmath>
#include <memory>
#include <vector>

namespace gallery {

using namespace plenora;

namespace {

// Every scene in this file builds its screen in the gallery's shared scene container.
platform::ProviderContainer& container() { return sceneContainer(); }

// The points are fed as one pan gesture: the first starts it, each later one updates it, and then
// it ends. The vector must not be empty, because front() is read unchecked.
void stroke(CanvasEditorScreenState* s, std::vector<QPointF> points)
{
    s->onPanStart(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        s->onPanUpdate(points[i]);
    }
    s->onPanEnd();
}

// Makes 41 points from x0 to x0 + length, with y swinging by amp around y0. For example, at i =
// 20, x = x0 + length / 2 and y = y0 + amp·sin(5).
std::vector<QPointF> wave(double x0, double y0, double length, double amp)
{
    std::vector<QPointF> pts;
    for (int i = 0; i <= 40; ++i) {
        pts.emplace_back(x0 + length * i / 40.0, y0 + amp * std::sin(i / 4.0));
    }
    return pts;
}

// Builds a page with two pen waves, an eraser line across both, and a row of stickers. It then
// leaves a sticker pending and the pen tool chosen, which is the state the screenshot shows.
QWidget* drawnPage(const QString& type, const QString& title)
{
    auto* screen = new CanvasEditorScreen(container(), type, std::nullopt);
    CanvasEditorScreenState* s = screen->state();
    screen->titleField()->setText(title);
    screen->titleField()->setCursorPosition(0);
    s->setPenWidth(6);
    stroke(s, wave(40, 80, 420, 18));
    // The colour and width are set before the stroke, so the second wave is drawn with them.
    s->choosePenColor(0xFFC9B8E8);
    s->setPenWidth(12);
    stroke(s, wave(60, 150, 380, 30));
    // The eraser runs almost vertically through both waves, so the scene shows erased gaps in
    // them.
    s->setTool(CanvasTool::eraser);
    s->setPenWidth(6);
    stroke(s, {{200, 40}, {220, 220}});
    s->choosePenColor(0xFFF4C2C2);
    s->setPenWidth(9);
    for (const char* e : {"🌸", "tw:1f600", "om:1F468-200D-1F469", "🏳️‍🌈", "👩‍👩‍👧‍👦"}) {
        s->setPendingSticker(QString::fromUtf8(e));
        // The x position comes from the number of stickers already placed, so each tap lands 80
        // further right: 480, 560 and so on, if the page starts with none and each tap adds one.
        s->onCanvasTap({480.0 + 80 * double(s->stickers().size()), 120});
    }
    // The first sticker is enlarged and selected, so the scene shows a selection.
    s->resizeSticker(0, 80);
    s->selectSticker(0);
    s->setPendingSticker(QStringLiteral("🦋"));
    s->setTool(CanvasTool::pen);
    return screen;
}

// A fresh page with the default ink pen: the palette icon and the size dot in ink, which the dark
// toolbar would swallow without their disc and ring.
QWidget* inkPenPage(Brightness)
{
    auto* screen = new CanvasEditorScreen(container(), QStringLiteral("lines"), std::nullopt);
    screen->titleField()->setText(QStringLiteral("Mi página"));
    screen->state()->setPenWidth(14);
    stroke(screen->state(), wave(40, 80, 420, 18));
    return screen;
}

// The sheets' tasks are kept in static vectors that last for the whole program instead of being
// dropped when the opener returns.
std::vector<QCoro::Task<std::optional<QColor>>>& colorTasks()
{
    static std::vector<QCoro::Task<std::optional<QColor>>> tasks;
    return tasks;
}
std::vector<QCoro::Task<std::optional<QString>>>& stickerTasks()
{
    static std::vector<QCoro::Task<std::optional<QString>>> tasks;
    return tasks;
}

void openColors(QWidget* page)
{
    colorTasks().push_back(showColorPickerSheet(page, QColor::fromRgba(0xFF2D2A32)));
    // The sheet is looked up through the page's window. If none is found, the search text is not
    // typed.
    if (auto* sheet = page->window()->findChild<ColorPickerSheet*>()) {
        sheet->searchField()->edit()->setText(QStringLiteral("ro"));
    }
}

void openStickers(QWidget* page)
{
    stickerTasks().push_back(showStickerPicker(page));
    if (auto* sheet = page->window()->findChild<StickerPickerSheet*>()) {
        // Asks the sticker sheet's state for more results once the sheet is open.
        sheet->state()->loadMore();
    }
}

}  // namespace

// Each scene gives a name, a window size, a builder that receives the brightness, an optional
// action run on the built page, and a number. Only the two sheet scenes pass an action.
QList<Scene> canvasScenes()
{
    return {
        {QStringLiteral("canvas_editor_dots"), QSize(1280, 720), [](Brightness) { return drawnPage(QStringLiteral("dots"), QStringLiteral("Ideas de fin de semana con un título muy largo para ver cómo se corta")); }, {}, 500},
        {QStringLiteral("canvas_toolbar_ink_pen"), QSize(1280, 400), inkPenPage, {}, 500},
        {QStringLiteral("canvas_toolbar_ink_pen_narrow"), QSize(700, 400), inkPenPage, {}, 500},
        {QStringLiteral("canvas_editor_lines_narrow"), QSize(700, 720), [](Brightness) { return drawnPage(QStringLiteral("lines"), QStringLiteral("Mi página")); }, {}, 500},
        {QStringLiteral("canvas_editor_vision"), QSize(1000, 640), [](Brightness) { return drawnPage(QStringLiteral("vision"), QStringLiteral("Mi Vision Board")); }, {}, 500},
        {QStringLiteral("canvas_color_sheet"), QSize(700, 720), [](Brightness) { return drawnPage(QStringLiteral("blank"), QStringLiteral("Mi página")); }, openColors, 700},
        {QStringLiteral("canvas_sticker_picker"), QSize(700, 720), [](Brightness) { return drawnPage(QStringLiteral("canvas"), QStringLiteral("Mi página")); }, openStickers, 700},
    };
}

}  // namespace gallery
