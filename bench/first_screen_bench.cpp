// What the first screen costs, part by part: the app's root (theme, router, shell and the home
// page) made for the stored guest at 1280 x 720 while the first frame is awaited, as at
// start-up, then laid out and painted into an image as the engine paints its first frame. Counts
// the widgets made before the first frame, in all and in each part of the shell and of the home
// page, and times the making, the first layout and the first paint (cold: once per process, the
// first run of each is what start-up pays), and the same paint again (warm), each part's own
// paint included.
//
//   QT_QPA_PLATFORM=offscreen first_screen_bench
#include "bench_support.h"
#include "real_program.h"

#include "features/dashboard/dashboard_screen.h"
#include "platform/ui/first_frame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QScrollArea>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace plenora;

int widgetsIn(const QWidget* w) { return int(w->findChildren<QWidget*>().size()) + 1; }

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The time to paint a widget (and what it holds) into an image of its size.
double paintTime(QWidget* w)
{
    QImage image(w->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QElapsedTimer t;
    t.start();
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return msSince(t);
}

QString nameOf(const QWidget* w)
{
    const QString object = w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + (object.isEmpty() ? QString() : QStringLiteral("#") + object);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    bench::prepareLikeTheProgram();
    QTemporaryDir dir;
    auto db = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("plenora.sqlite")));
    bench::run(db->customSelect(QStringLiteral("SELECT 1")));  // opened and made, as stored

    platform::ui::FirstFrame::watch();
    QWidget host;
    host.resize(1280, 720);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);

    QElapsedTimer t;
    t.start();
    auto container = std::make_unique<platform::ProviderContainer>();
    AppDatabase* raw = db.get();
    container->overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    auto* root = new PlenoraApp(std::move(container), &host);
    layout->addWidget(root);
    // The home page comes with the router's first location, from the event loop.
    bench::spinUntil([&] { return root->findChild<DashboardScreen*>() != nullptr; });
    const double built = msSince(t);

    t.restart();
    host.ensurePolished();
    layout->activate();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const double laidOut = msSince(t);

    // The parts: down from the root through every widget holding more than 20 others; a part
    // is one that holds fewer (or is a leaf of note). Each part is painted on its own first,
    // cold (its share of the first frame's first-time costs: glyphs, icons, blurs), then the
    // whole window (what is left of them), then each again, warm.
    struct Part {
        QWidget* widget;
        int depth;
        bool leaf;
        double cold = 0;
    };
    std::vector<Part> parts;
    const std::function<void(QWidget*, int)> walk = [&](QWidget* w, int depth) {
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (!child || child->isHidden()) {
                continue;
            }
            const int n = widgetsIn(child);
            const bool leaf = n <= 20;
            parts.push_back({child, depth, leaf});
            if (!leaf) {
                walk(child, depth + 1);
            }
        }
    };
    walk(&host, 0);
    double coldParts = 0;
    for (Part& part : parts) {
        if (part.leaf) {
            part.cold = paintTime(part.widget);
            coldParts += part.cold;
        }
    }
    const double firstPaint = paintTime(&host);
    const double secondPaint = paintTime(&host);

    std::printf("first screen, before the first frame: %d widgets\n", widgetsIn(&host));
    std::printf("made in %.1f ms, laid out in %.1f ms; painted: the parts one by one %.1f ms cold, then the whole "
                "window %.1f ms, and again %.1f ms\n",
                built, laidOut, coldParts, firstPaint, secondPaint);
    std::printf("\n%-60s %7s %9s %9s  %s\n", "part", "widgets", "cold ms", "warm ms", "size");
    for (const Part& part : parts) {
        std::printf("%*s%-*s %7d %9s %9.2f  %dx%d\n", part.depth * 2, "", 60 - part.depth * 2,
                    qPrintable(nameOf(part.widget)), widgetsIn(part.widget),
                    part.leaf ? qPrintable(QString::number(part.cold, 'f', 2)) : "", paintTime(part.widget),
                    part.widget->width(), part.widget->height());
    }
    return 0;
}
