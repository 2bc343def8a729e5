// The canvas editor with 200 strokes and 30 stickers on a 1280 × 720 window: a 500-point stroke
// drawn over it, timed from each drag move (a mouse move event on the page area) to the
// repainted page. "Dirty" lets the page paint the part the move changed, as it does on screen;
// "Full" repaints the whole page area on every move. Reports the mean, median and p95 of single moves.
//
//   QT_QPA_PLATFORM=offscreen canvas_stroke_bench
#include "bench_support.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_widgets.h"
#include "platform/state/provider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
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
        // 200 strokes of 60 points, wavy lines over the whole page, in the pastel swatches.
        for (int i = 0; i < 200; ++i) {
            s->choosePenColor(CanvasEditorScreen::swatchColors()[std::size_t(i % 6)]);
            s->setPenWidth(2 + i % 10);
            const double y0 = (i * 37) % area.height();
            s->onPanStart({0, y0});
            for (int k = 1; k < 60; ++k) {
                s->onPanUpdate({k * area.width() / 60.0, y0 + 30 * std::sin(k / 5.0 + i)});
            }
            s->onPanEnd();
        }
        for (int i = 0; i < 30; ++i) {
            s->setPendingSticker(QStringLiteral("🌸"));
            s->onCanvasTap({40.0 + (i % 10) * 120, 60.0 + (i / 10) * 180});
        }
        s->choosePenColor(kCanvasInk);
        s->setPenWidth(4);
        QApplication::processEvents();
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

    void send(QEvent::Type type, QPointF p, Qt::MouseButtons buttons)
    {
        QWidget* area = screen->pageArea();
        QMouseEvent e(type, p, area->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
};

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
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = bench::p95(times);
    state.counters["strokes"] = double(page.screen->state()->strokes().size());
    state.counters["stickers"] = double(page.screen->state()->stickers().size());
}

void BM_CanvasStrokeMoveDirty(benchmark::State& state) { drawStroke(state, false); }
void BM_CanvasStrokeMoveFull(benchmark::State& state) { drawStroke(state, true); }

// Three 500-point strokes each.
BENCHMARK(BM_CanvasStrokeMoveDirty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);
BENCHMARK(BM_CanvasStrokeMoveFull)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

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
