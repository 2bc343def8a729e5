// The canvas editor with 200 strokes and 30 stickers on a 1280 × 720 window.
// - StrokeMoveDirty: a 500-point stroke drawn over it, timed from each drag move (a mouse move
//   event on the page area) to the repainted page, painting the part the move changed, as on
//   screen.
// - StrokeMoveFull: the same, with the whole page area (and every sticker) repainted per move.
// - StickerDragMove: a sticker dragged around the page, from each mouse move on it to the
//   repainted page.
// - StickerResizeMove: the size slider of a selected sticker moved step by step.
// - SheetRedraw: the page's sheet drawn anew from its 200 strokes (what a change of the strokes,
//   the size or the sheet colour costs once; drags never pay it).
// Reports the mean, median and p95 of single moves.
//
//   QT_QPA_PLATFORM=offscreen canvas_stroke_bench
#include "bench_support.h"
#include "canvas_strokes.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_widgets.h"
#include "platform/state/provider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>

namespace {

using namespace plenora;

using bench::spinUntil;

struct Page {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<platform::ProviderContainer> container;
    std::unique_ptr<CanvasEditorScreen> screen;

    Page()
    {
        db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("plenora.sqlite")));
        AppDatabase* raw = db.get();
        container = std::make_unique<platform::ProviderContainer>();
        container->overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
        screen = std::make_unique<CanvasEditorScreen>(*container, QStringLiteral("dots"), std::nullopt);
        screen->resize(1280, 720);
        screen->show();
        spinUntil([&] { return screen->contentShown(); });
        CanvasEditorScreenState* s = screen->state();
        const QSize area = screen->pageArea()->size();
        bench::drawWavyStrokes(s, area);
        for (int i = 0; i < 30; ++i) {
            s->setPendingSticker(QStringLiteral("🌸"));
            s->onCanvasTap({40.0 + (i % 10) * 120, 60.0 + (i / 10) * 180});
        }
        s->choosePenColor(kCanvasInk);
        s->setPenWidth(4);
        // Settled: laid out and painted once, as when the page has been open for a moment.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
        screen->repaint();
    }

    ~Page()
    {
        screen.reset();
        container.reset();
        bench::run(db->close());
    }

    // The i-th point of the 500-point stroke: a spiral over the page.
    QPointF point(int i) const
    {
        const QSize area = screen->pageArea()->size();
        const double t = i / 500.0;
        return {area.width() / 2.0 + std::cos(t * 12) * (80 + t * 300), area.height() / 2.0 + std::sin(t * 12) * (60 + t * 200)};
    }

    void send(QEvent::Type type, QPointF p, Qt::MouseButtons buttons) { sendTo(screen->pageArea(), type, p, buttons); }

    static void sendTo(QWidget* target, QEvent::Type type, QPointF p, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, p, target->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
};

void report(benchmark::State& state, std::vector<double>& times, const Page& page)
{
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = bench::p95(times);
    state.counters["max_ms"] = times.back();
    state.counters["over_8ms"] = double(std::count_if(times.begin(), times.end(), [](double t) { return t > 8; }));
    state.counters["strokes"] = double(page.screen->state()->strokes().size());
    state.counters["stickers"] = double(page.screen->state()->stickers().size());
    state.counters["sheet_redraws"] = double(page.screen->pageArea()->cacheRebuilds());
}

void drawStroke(benchmark::State& state, bool full)
{
    Page page;
    CanvasPageArea* area = page.screen->pageArea();
    int i = 0;
    std::vector<double> times;
    for (auto _ : state) {
        if (i % 500 == 0) {
            if (i > 0) {
                page.send(QEvent::MouseButtonRelease, page.point(499), Qt::NoButton);
                page.screen->state()->undo();  // back to 200 strokes
                QApplication::processEvents();
            }
            page.send(QEvent::MouseButtonPress, page.point(0), Qt::LeftButton);
        }
        const QPointF p = page.point(i % 500 + 1);
        QElapsedTimer t;
        t.start();
        page.send(QEvent::MouseMove, p, Qt::LeftButton);
        if (full) {
            area->repaint();
        } else {
            QApplication::processEvents();
        }
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        ++i;
    }
    report(state, times, page);
}

void BM_CanvasStrokeMoveDirty(benchmark::State& state) { drawStroke(state, false); }
void BM_CanvasStrokeMoveFull(benchmark::State& state) { drawStroke(state, true); }

// A sticker in the middle of the page dragged along a circle, 2 to 3 pixels a move.
void BM_CanvasStickerDragMove(benchmark::State& state)
{
    Page page;
    CanvasPageArea* area = page.screen->pageArea();
    QWidget* sticker = area->stickerWidgets()[14];
    const QPointF grip(20, 30);  // inside the box, away from the badge
    Page::sendTo(sticker, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    const QPointF start = sticker->mapToGlobal(grip);
    std::vector<double> times;
    int i = 0;
    for (auto _ : state) {
        const double t = i * 0.02;
        const QPointF global = start + QPointF(std::cos(t) * 150 - 150, std::sin(t) * 100);
        const QPointF local = sticker->mapFromGlobal(global);
        QElapsedTimer timer;
        timer.start();
        QMouseEvent e(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sticker, &e);
        QApplication::processEvents();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        ++i;
    }
    Page::sendTo(sticker, QEvent::MouseButtonRelease, sticker->mapFromGlobal(start), Qt::NoButton);
    report(state, times, page);
}

// The selected sticker's size slider stepped between 24 and 96.
void BM_CanvasStickerResizeMove(benchmark::State& state)
{
    Page page;
    CanvasPageArea* area = page.screen->pageArea();
    page.screen->state()->selectSticker(14);
    QApplication::processEvents();
    std::vector<double> times;
    int i = 0;
    for (auto _ : state) {
        const int step = i % 144;
        QElapsedTimer timer;
        timer.start();
        area->sizeSlider()->setValue(step < 72 ? 24 + step : 96 - (step - 72));
        QApplication::processEvents();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        ++i;
    }
    report(state, times, page);
}

// The whole sheet drawn from scratch: background, 200 strokes, composite.
void BM_CanvasSheetRedraw(benchmark::State& state)
{
    Page page;
    CanvasPageArea* area = page.screen->pageArea();
    std::vector<double> times;
    int i = 0;
    for (auto _ : state) {
        // A sheet colour change invalidates the cache; the repaint draws it anew.
        page.screen->state()->setSheetColor(i % 2 ? kCanvasCream : 0xFFFFF3CD);
        QElapsedTimer timer;
        timer.start();
        area->repaint();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        ++i;
    }
    report(state, times, page);
}

// Three 500-point strokes each.
BENCHMARK(BM_CanvasStrokeMoveDirty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);
BENCHMARK(BM_CanvasStrokeMoveFull)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);
BENCHMARK(BM_CanvasStickerDragMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_CanvasStickerResizeMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(288);
BENCHMARK(BM_CanvasSheetRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
