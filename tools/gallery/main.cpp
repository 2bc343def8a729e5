// Renders every view component of the theme and the view kit, in the light and the dark theme,
// at device pixel ratios 1 and 2, to PNG files: <scene>-<light|dark>@<ratio>x.png.
#include "gallery/scenes.h"

#include "core/theme/app_theme.h"
#include "platform/ui/font_loader.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/qt_translations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Lets animations and deferred work run for a while.
void settle(int ms)
{
    // Until ms milliseconds have passed, this handles pending events for at most 20 ms at a time,
    // then idles 10 ms in a nested loop so timers fire without a busy spin.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QImage renderAt(QWidget* w, qreal dpr)
{
    // The image holds size times dpr pixels, so 700×720 at ratio 2 gives 1400×1440. Setting the
    // ratio lets the widget paint in logical coordinates. The image is cleared first because this
    // format starts with undefined contents.
    QImage image(w->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    w->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    // When no platform plugin has been chosen, widgets go to the offscreen one, so no display is
    // needed.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    // The output folder and the data folder come from the first two arguments, or else from
    // build-time defaults.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(PLENORA_GALLERY_OUT);
    const QString data = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(PLENORA_GALLERY_DATA);
    QDir().mkpath(out);

    const QStringList families = plenora::platform::ui::FontLoader::registerFolder(data + QStringLiteral("/lumen_assets/fonts"));
    plenora::platform::ui::IconLoader::setFolder(data + QStringLiteral("/lumen_assets/icons"));
    plenora::platform::ui::QtTranslations::installSpanish(&app);  // Qt's own parts, as in the program
    QTextStream err(stderr);
    err << "fonts: " << families.join(QStringLiteral(", ")) << "\n";

    int written = 0;
    QList<gallery::Scene> all = gallery::scenes();
    all.append(gallery::gameScenes());
    all.append(gallery::canvasScenes());
    all.append(gallery::plannerScenes());
    all.append(gallery::mealScenes());
    all.append(gallery::statusScenes());
    // PLENORA_GALLERY_ONLY: render only the scenes whose name starts with it.
    const QString only = qEnvironmentVariable("PLENORA_GALLERY_ONLY");
    for (const auto& scene : all) {
        if (!only.isEmpty() && !scene.name.startsWith(only)) {
            continue;
        }
        for (plenora::Brightness b : {plenora::Brightness::light, plenora::Brightness::dark}) {
            // The theme is applied before build, so the widget is made under the same brightness
            // it is drawn in.
            plenora::AppTheme::applyScoped(&app, b);  // as the program starts
            QWidget* w = scene.build(b);
            // The widget is shown but kept off screen so that layout and polish still run; 150 ms
            // of settling comes before afterShow, so that step acts on a laid-out page.
            w->setAttribute(Qt::WA_DontShowOnScreen);
            w->resize(scene.size);
            w->show();
            settle(150);
            if (scene.afterShow) {
                scene.afterShow(w);
            }
            settle(scene.settleMs);
            for (qreal dpr : {1.0, 2.0}) {
                const QImage image = renderAt(w, dpr);
                const QString name = QStringLiteral("%1/%2-%3@%4x.png")
                                         .arg(out, scene.name, b == plenora::Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                         .arg(static_cast<int>(dpr));
                if (!image.save(name)) {
                    err << "cannot write " << name << "\n";
                    // The first failed save ends the run with status 1.
                    return 1;
                }
                ++written;
            }
            delete w;
            // A short settle after delete lets the removed widget's deferred work run before the
            // next build.
            settle(20);
        }
    }
    // The shared database and its container are released while the application object still
    // exists.
    gallery::releaseSceneContainer();
    err << written << " pictures in " << out << "\n";
    return 0;
}
