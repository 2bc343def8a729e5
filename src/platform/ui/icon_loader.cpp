#include "platform/ui/icon_loader.h"

#include "platform/system/debug_log.h"

#include <QCache>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSet>
#if !defined(PLENORA_ICONS_PNG)
#include <QSvgRenderer>
#endif

#include <cmath>

namespace plenora::platform::ui {

namespace {

QString& folderRef()
{
    static QString f;
    return f;
}

QString styleName(IconStyle s)
{
    switch (s) {
    case IconStyle::outlined: return QStringLiteral("outlined");
    case IconStyle::sharp: return QStringLiteral("sharp");
    case IconStyle::rounded: break;
    }
    return QStringLiteral("rounded");
}

bool validName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[a-z0-9_]+(-fill)?$"));
    return re.match(name).hasMatch();
}

// Builds without the SVG renderer (Windows) ship every icon rendered to a large PNG at build
// time; it is scaled down to the size asked for.
#if defined(PLENORA_ICONS_PNG)
const QString kIconSuffix = QStringLiteral(".png");
#else
const QString kIconSuffix = QStringLiteral(".svg");
#endif

QString pathOf(const QString& name, IconStyle style)
{
    return QDir(IconLoader::folder()).filePath(styleName(style) + QLatin1Char('/') + name + kIconSuffix);
}

// The icon's shape as an alpha mask at a pixel size.
QImage mask(const QString& name, IconStyle style, int px)
{
    static QCache<QString, QImage> cache(256);
    static QSet<QString> reported;
    const QString key = styleName(style) + QLatin1Char('/') + name + QLatin1Char('@') + QString::number(px);
    if (QImage* hit = cache.object(key)) {
        return *hit;
    }
    const QString path = validName(name) ? pathOf(name, style) : QString();
#if defined(PLENORA_ICONS_PNG)
    QImage rendered;
    if (!path.isEmpty() && QFile::exists(path)) {
        rendered.load(path);
    }
    if (rendered.isNull()) {
#else
    QSvgRenderer renderer;
    if (path.isEmpty() || !QFile::exists(path) || !renderer.load(path)) {
#endif
        const QString what = styleName(style) + QLatin1Char('/') + name;
        if (!reported.contains(what)) {
            reported.insert(what);
            debugLog(QStringLiteral("Icono no encontrado: ") + what);
        }
        return {};
    }
#if defined(PLENORA_ICONS_PNG)
    QImage image = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                       .scaled(px, px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
#else
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, px, px));
    }
#endif
    cache.insert(key, new QImage(image));
    return image;
}

}  // namespace

void IconLoader::setFolder(const QString& folder)
{
    folderRef() = folder;
}

QString IconLoader::folder()
{
    if (folderRef().isEmpty()) {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/lumen_assets/icons"));
    }
    return folderRef();
}

bool IconLoader::exists(const QString& name, IconStyle style)
{
    return validName(name) && QFile::exists(pathOf(name, style));
}

QString IconLoader::sourcePath(const QString& name, IconStyle style)
{
    return validName(name) ? pathOf(name, style) : QString();
}

QPixmap IconLoader::pixmap(const QString& name, const QColor& color, double size, qreal dpr, IconStyle style)
{
    const int px = std::max(1, static_cast<int>(std::lround(size * dpr)));
    // The same icon in the same colour is one picture, shared by every button and row that shows
    // it (a list of a few hundred rows would otherwise hold a few hundred copies). A holder that
    // paints on its copy gets one of its own, as any QPixmap.
    const QString key = QStringLiteral("plenora-icon:") + styleName(style) + QLatin1Char('/') + name + QLatin1Char('@') +
                        QString::number(px) + QLatin1Char('#') + QString::number(color.rgba(), 16) + QLatin1Char('x') +
                        QString::number(dpr);
    QPixmap hit;
    if (QPixmapCache::find(key, &hit)) {
        return hit;
    }
    QImage m = mask(name, style, px);
    if (m.isNull()) {
        return {};
    }
    QPainter p(&m);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(m.rect(), color);
    p.end();
    m.setDevicePixelRatio(dpr);
    const QPixmap result = QPixmap::fromImage(m);
    QPixmapCache::insert(key, result);
    return result;
}

QIcon IconLoader::icon(const QString& name, const QColor& color, double size, IconStyle style)
{
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) {
        const QPixmap p = pixmap(name, color, size, dpr, style);
        if (!p.isNull()) {
            icon.addPixmap(p);
        }
    }
    return icon;
}

void IconLoader::paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color, IconStyle style)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double scale = std::hypot(painter.worldTransform().m11(), painter.worldTransform().m12());
    const double side = std::min(rect.width(), rect.height());
    const QPixmap p = pixmap(name, color, side, dpr * (scale > 0 ? scale : 1.0), style);
    if (p.isNull()) {
        return;
    }
    const QRectF target(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, p, QRectF(p.rect()));
    painter.restore();
}

}  // namespace plenora::platform::ui
