#include "features/canvas/canvas_image_export.h"

#include "platform/system/clock.h"
#include "platform/system/folders.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace plenora {

namespace {

// Writes the image as a PNG named `name` in the folder (made when missing), under a name of its
// own when one is taken ("name-2.png", ...); gives the path written, empty when it failed. Runs
// on a thread of the pool: encoding a page's worth of pixels takes a while.
QString writePng(const QImage& image, const QString& folder, const QString& name)
{
    if (!QDir().mkpath(folder)) {
        return {};
    }
    QString path = QDir(folder).filePath(name);
    for (int n = 2; QFileInfo::exists(path) && n < 1000; ++n) {
        path = QDir(folder).filePath(name.chopped(4) + QStringLiteral("-%1.png").arg(n));
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit()) {
        return path;
    }
    return {};
}

}  // namespace

QString CanvasImageExport::fileName(const QString& title, const QDateTime& when)
{
    QString base;
    for (const QChar c : title) {
        if (c.isLetterOrNumber()) {
            base += c;
        } else if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_')) {
            if (!base.isEmpty() && !base.endsWith(QLatin1Char('_'))) {
                base += QLatin1Char('_');
            }
        }
        if (base.size() >= 48) {
            break;
        }
    }
    while (base.endsWith(QLatin1Char('_'))) {
        base.chop(1);
    }
    if (base.isEmpty()) {
        base = QStringLiteral("pagina");
    }
    return base + QLatin1Char('_') + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".png");
}

QCoro::Task<std::optional<CanvasExport>> CanvasImageExport::run(QWidget* area, QString title)
{
    if (!area || !area->isVisible() || area->width() <= 0 || area->height() <= 0 || exporting_) {
        co_return std::nullopt;
    }
    CanvasExport out;
    out.image = QImage(area->size(), QImage::Format_RGBA8888);
    out.image.setDevicePixelRatio(1);
    out.image.fill(Qt::transparent);
    area->render(&out.image, QPoint(), QRegion(), QWidget::DrawChildren);
    out.byteCount = qsizetype(out.image.width()) * out.image.height() * 4;
    if (out.byteCount <= 0) {
        co_return std::nullopt;
    }

    // The page is rendered here; the encoding and the writing leave the UI thread.
    exporting_ = true;
    QPointer<CanvasImageExport> self(this);
    const QString folder = QDir(platform::Folders::pictures()).filePath(QStringLiteral("Plenora"));
    const QString name = fileName(title, platform::Clock::now());
    out.filePath = co_await QtConcurrent::run(writePng, out.image, folder, name);
    if (self) {
        exporting_ = false;
    }
    co_return out;
}

}  // namespace plenora
