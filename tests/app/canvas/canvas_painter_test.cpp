/*
 * Checks that CanvasPainter fills the sheet by page type, places ruled rows and dot centres where
 * expected, and draws pen and eraser strokes in order. Each case renders through render, which
 * first fills the image with black. Any pixel that a test expects to show the sheet colour
 * therefore proves the painter covered it. Pattern positions are checked both through
 * CanvasPainter's static helpers and in the painted pixels.
 */
#include "features/canvas/canvas_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

// Paints onto an ARGB image of the given size. An optional in-progress stroke and a sheet colour
// other than cream can be passed in.
QImage render(const std::vector<CanvasStroke>& strokes, const QString& type, QSize size = {100, 100},
              const CanvasStroke* inProgress = nullptr, QRgb sheet = kCanvasCream)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    CanvasPainter(strokes, inProgress, type, sheet).paint(p, QSizeF(size));
    // Ending the painter finishes all drawing before the image is returned by value.
    p.end();
    return image;
}

// The trailing false marks a pen stroke; colour and width pass straight through.
CanvasStroke pen(std::vector<QPointF> pts, QRgb color, double width = 10) { return {std::move(pts), color, width, false}; }
// An eraser carries colour 0 and the true flag; only its points and width matter here.
CanvasStroke eraser(std::vector<QPointF> pts, double width = 20) { return {std::move(pts), 0, width, true}; }

constexpr QRgb kRed = 0xFFE53935;
constexpr QRgb kBlue = 0xFF2196F3;

TEST(CanvasPainterTest, BackgroundsByPageType)
{
    EXPECT_EQ(CanvasPainter::backgroundFill(QStringLiteral("vision"), kCanvasCream).rgba(), 0xFFD3C5A4u);
    EXPECT_EQ(CanvasPainter::backgroundFill(QStringLiteral("lines"), kCanvasCream).rgba(), kCanvasCream);
    EXPECT_EQ(render({}, QStringLiteral("vision")).pixel(30, 30), 0xFFD3C5A4u);
    EXPECT_EQ(render({}, QStringLiteral("onboarding")).pixel(16, 16), kCanvasCream);
    EXPECT_EQ(render({}, QStringLiteral("note"), {10, 10}, nullptr, 0xFF123456).pixel(5, 5), 0xFF123456u);

    // Rows fall every 32 pixels and stay strictly below the height: 100 gives 32, 64, 96, while 96
    // drops its own edge row.
    EXPECT_EQ(CanvasPainter::lineRows(100), (std::vector<double>{32, 64, 96}));
    EXPECT_EQ(CanvasPainter::lineRows(96), (std::vector<double>{32, 64}));
    // The same 40×40 sheet gets a centre at 16 for dots and at 10 for vision, so the grid depends
    // on the page type.
    EXPECT_EQ(CanvasPainter::dotCentres(QStringLiteral("dots"), {40, 40}), (std::vector<QPointF>{{16, 16}}));
    EXPECT_EQ(CanvasPainter::dotCentres(QStringLiteral("vision"), {40, 40}), (std::vector<QPointF>{{10, 10}}));
    EXPECT_TRUE(CanvasPainter::dotCentres(QStringLiteral("blank"), {400, 400}).empty());
    // Adding one pixel, from 40 to 41, takes the dots grid from one centre to four, so the size
    // boundary is checked exactly.
    EXPECT_EQ(CanvasPainter::dotCentres(QStringLiteral("dots"), {41, 41}).size(), 4u);

    // The patterns reach the pixels: a ruled row is darker than the sheet, a dot centre too.
    const QImage lines = render({}, QStringLiteral("lines"));
    // Either pixel row may carry the rule, because a line at y=32 can be antialiased onto row 31
    // or row 32.
    EXPECT_TRUE(lines.pixel(50, 31) != kCanvasCream || lines.pixel(50, 32) != kCanvasCream);
    // Row 48 lies halfway between the rows at 32 and 64, so it must be bare sheet.
    EXPECT_EQ(lines.pixel(50, 48), kCanvasCream);
    const QImage dots = render({}, QStringLiteral("dots"), {40, 40});
    EXPECT_NE(dots.pixel(16, 16), kCanvasCream);
    EXPECT_EQ(dots.pixel(28, 28), kCanvasCream);
}

TEST(CanvasPainterTest, EraserClearsEarlierStrokesOnTheirLayerOnly)
{
    const CanvasStroke red = pen({{10, 50}, {90, 50}}, kRed);
    const CanvasStroke cut = eraser({{50, 10}, {50, 90}});
    const CanvasStroke blue = pen({{40, 70}, {60, 30}}, kBlue, 6);

    // The red line crosses y=50 and the 20-wide eraser runs down x=50, so they only overlap around
    // (50,50).
    const QImage erased = render({red, cut}, QStringLiteral("lines"));
    EXPECT_EQ(erased.pixel(20, 50), kRed);
    EXPECT_EQ(erased.pixel(80, 50), kRed);
    EXPECT_EQ(erased.pixel(50, 50), kCanvasCream) << "the sheet shows through the erased part";
    EXPECT_EQ(erased.pixel(50, 20), kCanvasCream) << "the eraser leaves the sheet itself";
    EXPECT_TRUE(erased.pixel(50, 63) != kCanvasCream || erased.pixel(50, 64) != kCanvasCream)
        << "the ruled line under the eraser stays";

    const QImage covered = render({red, cut, blue}, QStringLiteral("note"));
    EXPECT_EQ(covered.pixel(50, 50), kBlue) << "a stroke after the eraser is fully visible";

    // An eraser before any pen stroke changes nothing; strokes of one point are never drawn.
    EXPECT_EQ(render({cut, red}, QStringLiteral("dots")), render({red}, QStringLiteral("dots")));
    // Even at width 30, a stroke with a single point leaves the image identical to an empty page.
    EXPECT_EQ(render({pen({{50, 50}}, kRed, 30)}, QStringLiteral("note")), render({}, QStringLiteral("note")));

    // The stroke in progress is drawn last, on the same layer.
    const CanvasStroke inProgress = eraser({{10, 50}, {30, 50}});
    // The in-progress eraser covers x 10–30 on y=50. It clears x=20 but leaves the saved red
    // stroke at x=70.
    const QImage withCurrent = render({red}, QStringLiteral("note"), {100, 100}, &inProgress);
    EXPECT_EQ(withCurrent.pixel(20, 50), kCanvasCream);
    EXPECT_EQ(withCurrent.pixel(70, 50), kRed);
}

}  // namespace
}  // namespace plenora::test
