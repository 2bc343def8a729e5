// Where the journal pages may hold the UI thread up, timed with the data of a heavy user:
// - VisionBoardOpen: the vision board with 50 goals, each with a photo (1600 x 1200 JPEG), from
//   its making to every tile shown with its photo.
// - VisionBoardAdd: one more goal added to those 50 (the goal list changes), to its tile shown
//   with every photo.
// - NotesHubOpen: the notes hub over 500 canvas pages of about 20 KB of strokes each, from its
//   making to the five newest pages listed.
// - NotesHubCanvasSave: one of those pages saved again (as the canvas editor saves), to the hub
//   listing it on top.
// - CanvasExport: the canvas editor's export of a 1280 x 720 page with 200 strokes, from the
//   press to the PNG written.
// Each reports the median time to the end and the longest time the UI thread was held up on
// the way (longest_stall_ms: the longest gap between the ticks of a 1 ms timer).
//
//   QT_QPA_PLATFORM=offscreen journal_stalls_bench
#include "bench_support.h"
#include "canvas_strokes.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "data/repositories/goal_repository.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_state.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/canvas/canvas_editor_screen_state.h"
#include "features/canvas/canvas_editor_widgets.h"
#include "features/notes/notes_screen.h"
#include "features/wellness/vision_board_screen.h"
#include "platform/state/provider.h"
#include "platform/system/folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace plenora;
using bench::spinUntil;

// The longest gap between the ticks of a 1 ms timer while it runs: how long the UI thread was
// held up at most.
class StallProbe {
public:
    StallProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, double(clock_.nsecsElapsed()) / 1e6);
            clock_.restart();
        });
        clock_.start();
        timer_.start();
    }
    double longest()
    {
        longest_ = std::max(longest_, double(clock_.nsecsElapsed()) / 1e6);
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double longest_ = 0;
};

struct Samples {
    std::vector<double> times;
    std::vector<double> stalls;
    void report(benchmark::State& state)
    {
        std::sort(times.begin(), times.end());
        std::sort(stalls.begin(), stalls.end());
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["longest_stall_ms"] = stalls[stalls.size() / 2];
        state.counters["worst_stall_ms"] = stalls.back();
    }
};

struct Program {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<platform::ProviderContainer> container;
    std::unique_ptr<QWidget> window;

    Program()
    {
        db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("plenora.sqlite")));
        AppDatabase* raw = db.get();
        container = std::make_unique<platform::ProviderContainer>();
        container->overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
        container->notifier(authProvider).setAuthState(AppAuthState::guest());
        platform::Folders::setPicturesForTesting(dir.filePath(QStringLiteral("Pictures")));
        window = std::make_unique<QWidget>();
        window->resize(1280, 720);
        window->show();
    }
    ~Program()
    {
        window.reset();
        container.reset();
        bench::run(db->close());
        platform::Folders::setPicturesForTesting(QString());
    }
};

// --- the vision board ------------------------------------------------------------------------

// A photo as a phone takes it, shrunk: a gradient with shapes, so that it does not compress to
// nothing.
QString writePhoto(const QString& path, int seed)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1600, 1200);
    g.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 120, 230));
    g.setColorAt(1, QColor::fromHsv(seed * 53 % 360, 200, 120));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv((seed * 11 + i * 29) % 360, 150, 200));
        p.drawEllipse(QPointF((i * 97 + seed * 13) % 1600, (i * 61 + seed * 7) % 1200), 30 + i * 3, 20 + i * 2);
    }
    p.end();
    image.save(path, "JPG", 85);
    return path;
}

// Whether a tile's photo has been read (a tile that reads its photo as it is made has).
template <typename Tile>
bool photoRead(const Tile* t)
{
    if constexpr (requires { t->isPhotoRead(); }) {
        return !t->hasPhotoPath() || t->isPhotoRead();
    } else {
        return true;
    }
}

// Every tile shown, each with its photo.
bool boardSettled(VisionBoardScreen* screen, int goals)
{
    if (screen->tiles().size() != goals) {
        return false;
    }
    return std::all_of(screen->tiles().begin(), screen->tiles().end(), [](const GoalTile* t) { return photoRead(t); });
}

struct Board : Program {
    static constexpr int kGoals = 50;
    GoalRepository& repo() { return *container->read(goalRepositoryProvider); }

    Board()
    {
        for (int i = 0; i < kGoals; ++i) {
            const QString photo = writePhoto(dir.filePath(QStringLiteral("meta-%1.jpg").arg(i)), i);
            bench::run(repo().addGoal(QStringLiteral("Meta número %1 con su foto").arg(i),
                                      {.category = std::nullopt, .imageUrl = photo}));
        }
    }
};

void VisionBoardOpen(benchmark::State& state)
{
    Board board;
    Samples samples;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer t;
        t.start();
        auto* screen = new VisionBoardScreen(*board.container, board.window.get());
        screen->resize(board.window->size());
        screen->show();
        spinUntil([&] { return boardSettled(screen, Board::kGoals); });
        samples.times.push_back(double(t.nsecsElapsed()) / 1e6);
        samples.stalls.push_back(probe.longest());
        state.PauseTiming();
        delete screen;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    samples.report(state);
}

void VisionBoardAdd(benchmark::State& state)
{
    Board board;
    auto* screen = new VisionBoardScreen(*board.container, board.window.get());
    screen->resize(board.window->size());
    screen->show();
    spinUntil([&] { return boardSettled(screen, Board::kGoals); });
    const QString photo = writePhoto(board.dir.filePath(QStringLiteral("nueva.jpg")), 99);
    Samples samples;
    int goals = Board::kGoals;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer t;
        t.start();
        bench::run(board.repo().addGoal(QStringLiteral("Otra meta más"), {.category = std::nullopt, .imageUrl = photo}));
        ++goals;
        spinUntil([&] { return boardSettled(screen, goals); });
        samples.times.push_back(double(t.nsecsElapsed()) / 1e6);
        samples.stalls.push_back(probe.longest());
    }
    samples.report(state);
    delete screen;
}

// --- the notes hub ---------------------------------------------------------------------------

// About 20 KB of strokes as the canvas stores them.
QString strokesOf(int page)
{
    QString out = QStringLiteral("{\"strokes\":[");
    for (int s = 0; s < 40; ++s) {
        out += QStringLiteral("{\"color\":4288585374,\"width\":4,\"points\":[");
        for (int k = 0; k < 40; ++k) {
            out += QStringLiteral("[%1,%2],").arg(k * 31 + page % 7).arg((s * 17 + k * 3 + page) % 700);
        }
        out.chop(1);
        out += QStringLiteral("]},");
    }
    out.chop(1);
    out += QStringLiteral("],\"stickers\":[]}");
    return out;
}

struct Hub : Program {
    static constexpr int kPages = 500;
    QDateTime base = QDateTime::currentDateTime().addDays(-10);

    void save(int i, const QDateTime& when)
    {
        bench::run(db->upsert(db->canvasPages(),
                              CanvasPagesCompanion::insert(QStringLiteral("page-%1").arg(i), QString::fromLatin1(kLocalGuestUserId),
                                                           when, "pending", QStringLiteral("Página %1").arg(i),
                                                           {.content = std::optional<QString>(strokesOf(i)),
                                                            .pageType = QStringLiteral("canvas")})));
    }

    Hub()
    {
        for (int i = 0; i < kPages; ++i) {
            save(i, base.addSecs(60 * i));
        }
    }
};

void NotesHubOpen(benchmark::State& state)
{
    Hub hub;
    Samples samples;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer t;
        t.start();
        auto* screen = new NotesScreen(*hub.container, hub.window.get());
        screen->resize(hub.window->size());
        screen->show();
        spinUntil([&] { return screen->pageCards().size() == NotesScreen::kShownPages; });
        samples.times.push_back(double(t.nsecsElapsed()) / 1e6);
        samples.stalls.push_back(probe.longest());
        state.PauseTiming();
        delete screen;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    samples.report(state);
}

void NotesHubCanvasSave(benchmark::State& state)
{
    Hub hub;
    auto* screen = new NotesScreen(*hub.container, hub.window.get());
    screen->resize(hub.window->size());
    screen->show();
    spinUntil([&] { return screen->pageCards().size() == NotesScreen::kShownPages; });
    Samples samples;
    int n = 0;
    for (auto _ : state) {
        const int page = (n * 7) % 400;  // an older page, which moves to the top
        StallProbe probe;
        QElapsedTimer t;
        t.start();
        hub.save(page, hub.base.addSecs(60 * (Hub::kPages + n)));
        const QString title = QStringLiteral("Página %1").arg(page);
        spinUntil([&] { return screen->pageTitles().value(0) == title; });
        samples.times.push_back(double(t.nsecsElapsed()) / 1e6);
        samples.stalls.push_back(probe.longest());
        ++n;
    }
    samples.report(state);
    delete screen;
}

// --- the canvas export -----------------------------------------------------------------------

void CanvasExport(benchmark::State& state)
{
    Program program;
    auto screen = std::make_unique<CanvasEditorScreen>(*program.container, QStringLiteral("dots"), std::nullopt);
    screen->resize(1280, 720);
    screen->show();
    spinUntil([&] { return screen->contentShown(); });
    CanvasEditorScreenState* s = screen->state();
    const QSize area = screen->pageArea()->size();
    bench::drawWavyStrokes(s, area);
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    Samples samples;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer t;
        t.start();
        const auto out = bench::run(s->exportImage());
        samples.times.push_back(double(t.nsecsElapsed()) / 1e6);
        samples.stalls.push_back(probe.longest());
        if (!out || out->filePath.isEmpty()) {
            state.SkipWithError("the export wrote no file");
            break;
        }
        state.PauseTiming();
        QFile::remove(out->filePath);
        state.ResumeTiming();
    }
    samples.report(state);
}

BENCHMARK(VisionBoardOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(VisionBoardAdd)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NotesHubOpen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(NotesHubCanvasSave)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CanvasExport)->Unit(benchmark::kMillisecond)->Iterations(5);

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
