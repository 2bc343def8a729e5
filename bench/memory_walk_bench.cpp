// Resident memory of the program as the user has it (the app's root with its theme, the shell,
// 1280 x 720, the stored guest) over the five-year data set: at home, after visiting every
// page of the app's route table in turn (the shell's sections and their pages, then the
// full-window pages; the sign-in pages send a signed-in user home), and back at home. Reports
// the resident size (VmRSS) and its peak (VmHWM) at each point, with its parts (anonymous
// memory, mapped files, memory shared with the display server) and, as its floor from the same
// run, the process with the toolkit, the shipped fonts and an empty window of the same size
// shown, before the app is built (the empty window is deleted before the app is). The data set
// is written by a child process of the bench, so the writing's own memory is not counted.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" memory_walk_bench [--scale 10] [--locations /a,/b]
#include "bench_support.h"
#include "five_year_data.h"
#include "real_program.h"

#include "router/app_router.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace plenora;

// VmRSS and VmHWM of this process, in MB, and the resident size's parts: the heap and other
// private memory (anonymous), mapped files (the program, its libraries, the fonts) and shared
// memory (the window's image shared with the display server).
struct Resident {
    double rss = 0;
    double peak = 0;
    double anon = 0;
    double file = 0;
    double shmem = 0;
};

Resident resident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    Resident r;
    if (!status.open(QIODevice::ReadOnly)) {
        return r;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        const int colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        const double mb = line.mid(colon + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
        if (name == "VmRSS") {
            r.rss = mb;
        } else if (name == "VmHWM") {
            r.peak = mb;
        } else if (name == "RssAnon") {
            r.anon = mb;
        } else if (name == "RssFile") {
            r.file = mb;
        } else if (name == "RssShmem") {
            r.shmem = mb;
        }
    }
    return r;
}

// Lets a page load and paint: the event loop for a while. A running loop, as the program's:
// a page left is deleted later, and processEvents() called outside any loop never runs those
// deferred deletions, so every page visited would stay alive as it never does in the program.
void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Every location of the route table: the shell's sections with their pages, then the
// full-window pages (a page with a parameter once, with its first value).
QStringList everyLocation()
{
    const platform::RouteTable table = appRouteTable();
    QStringList locations;
    for (int b = 0; b < table.branchCount(); ++b) {
        locations += table.branchPatterns(b);
    }
    for (QString page : table.pages()) {
        locations.append(page.replace(QStringLiteral(":type"), QStringLiteral("note")));
    }
    return locations;
}

QString dataPath;         // the five-year database, written by the child process
QStringList onlyLocations;  // --locations a,b: just these (to look into one page)

void BM_MemoryAfterEverySection(benchmark::State& state)
{
    // The floor: the toolkit, the fonts and an empty window of the program's size.
    auto empty = std::make_unique<QWidget>();
    empty->resize(1280, 720);
    empty->show();
    settle(300);
    const Resident floor = resident();
    // Gone before the program is built: a hidden window keeps its image shared with the
    // display server, which the program itself never has.
    empty.reset();
    settle(100);

    AppDatabase db(dataPath);
    const QStringList locations = onlyLocations.isEmpty() ? everyLocation() : onlyLocations;
    for (auto _ : state) {
        bench::RealProgram program(&db, QStringLiteral("/"));
        settle(1500);
        const Resident home = resident();
        QElapsedTimer walk;
        walk.start();
        for (const QString& location : locations) {
            program.go(location);
            settle(400);
            const Resident now = resident();
            std::printf("  %-22s %6.1f MB (peak %6.1f; anon %5.1f, files %5.1f, shared %4.1f)\n", qPrintable(location),
                        now.rss, now.peak, now.anon, now.file, now.shmem);
        }
        program.go(QStringLiteral("/"));
        settle(1000);
        state.SetIterationTime(double(walk.nsecsElapsed()) / 1e9);
        const Resident after = resident();
        state.counters["rss_home_MB"] = home.rss;
        state.counters["hwm_home_MB"] = home.peak;
        state.counters["rss_after_all_MB"] = after.rss;
        state.counters["hwm_after_all_MB"] = after.peak;
        state.counters["floor_rss_MB"] = floor.rss;
        state.counters["locations"] = double(locations.size());
        const auto parts = [](const Resident& r) {
            return QString::asprintf("anon %.1f, files %.1f, shared %.1f", r.anon, r.file, r.shmem);
        };
        std::printf("parts: floor %s | home %s | after %s\n", qPrintable(parts(floor)), qPrintable(parts(home)),
                    qPrintable(parts(after)));
        std::printf("memory: floor %.1f MB | home %.1f MB (peak %.1f) | after %lld locations %.1f MB (peak %.1f)\n",
                    floor.rss, home.rss, home.peak, static_cast<long long>(locations.size()), after.rss, after.peak);
    }
    bench::run(db.close());
}
BENCHMARK(BM_MemoryAfterEverySection)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The child: writes the data set to the given file and ends.
    if (argc == 4 && std::strcmp(argv[1], "--write-data") == 0) {
        QCoreApplication app(argc, argv);
        bench::FiveYearShape shape;
        shape.scale = std::max(1, std::atoi(argv[3]));
        AppDatabase db(QString::fromLocal8Bit(argv[2]));
        auto written = db.onWorker([&shape](platform::sql::Connection& c) {
            bench::generateFiveYears(c, shape);
            return true;
        });
        written.waitForFinished();
        (void)written.result();
        bench::run(db.close());
        return 0;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int scale = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            scale = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--locations") == 0 && i + 1 < argc) {
            onlyLocations = QString::fromLocal8Bit(argv[i + 1]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
    }
    QApplication app(argc, argv);
    bench::prepareLikeTheProgram();
    QTemporaryDir dir;
    dataPath = dir.filePath(QStringLiteral("plenora.sqlite"));
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--write-data"), dataPath, QString::number(scale)}) != 0) {
        std::fprintf(stderr, "memory_walk_bench: the data set could not be written\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
