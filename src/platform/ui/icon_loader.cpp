#include "platform/ui/icon_loader.h"

#include "platform/system/debug_log.h"
#include "platform/system/folders.h"
#include "platform/ui/kept_file.h"

#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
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
#include <utility>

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

// x * a / 255 on each channel of a premultiplied pixel, rounded as the raster engine rounds it.
QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    uint u = ((x >> 8) & 0xff00ffu) * a;
    u = u + ((u >> 8) & 0xff00ffu) + 0x800080u;
    u &= 0xff00ff00u;
    return u | t;
}

QCache<QString, QImage>& maskCache()
{
    static QCache<QString, QImage> cache(256);
    return cache;
}

#if !defined(PLENORA_ICONS_PNG)
// A mask drawn from an SVG file is kept in the cache folder, so that later starts read it
// instead of parsing and drawing the file: a header, then one byte of coverage per pixel, row
// by row, in a file named from everything the mask is drawn from (the file's content, the
// icon, the size and the toolkit's version).
constexpr char kMaskHeader[8] = {'P', 'L', 'N', 'M', 'A', 'S', 'K', '1'};

QString maskFile(const QByteArray& svg, const QString& key)
{
    const QString cache = Folders::cache();
    if (cache.isEmpty()) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(svg);
    hash.addData(key.toUtf8());
    hash.addData(QByteArray(qVersion()));
    return QDir(QDir(cache).filePath(QStringLiteral("icon-masks")))
        .filePath(QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".mask"));
}

// The mask in the file, or nothing when the file is missing or not a mask of that size.
QImage readMask(const QString& file, int px)
{
    const qint64 size = static_cast<qint64>(sizeof kMaskHeader) + static_cast<qint64>(px) * px;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() != size) {
        return {};
    }
    const QByteArray bytes = in.readAll();
    if (bytes.size() != size || !bytes.startsWith(QByteArray(kMaskHeader, sizeof kMaskHeader))) {
        return {};
    }
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    const auto* coverage = reinterpret_cast<const uchar*>(bytes.constData()) + sizeof kMaskHeader;
    for (int y = 0; y < px; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < px; ++x) {
            line[x] = static_cast<QRgb>(coverage[static_cast<qsizetype>(y) * px + x]) << 24;
        }
    }
    return image;
}

// Keeps the mask's coverage in the file; a file that cannot be written is left out.
void writeMask(const QString& file, const QImage& image)
{
    QByteArray bytes(kMaskHeader, sizeof kMaskHeader);
    bytes.reserve(bytes.size() + static_cast<qsizetype>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            bytes.append(static_cast<char>(qAlpha(line[x])));
        }
    }
    keepFile(file, bytes);
}
#endif

// The icon's shape as an alpha mask at a pixel size (only its alpha is meant: the colour is
// put in by the caller).
QImage mask(const QString& name, IconStyle style, int px)
{
    QCache<QString, QImage>& cache = maskCache();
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
    QByteArray svg;
    if (QFile source(path); !path.isEmpty() && source.open(QIODevice::ReadOnly)) {
        svg = source.readAll();
    }
    const QString kept = svg.isEmpty() ? QString() : maskFile(svg, key);
    if (!kept.isEmpty()) {
        if (QImage image = readMask(kept, px); !image.isNull()) {
            cache.insert(key, new QImage(image));
            return image;
        }
    }
    QSvgRenderer renderer;
    if (svg.isEmpty() || !renderer.load(svg)) {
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
    if (!kept.isEmpty()) {
        writeMask(kept, image);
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

void IconLoader::forgetDrawnForTesting()
{
    maskCache().clear();
    QPixmapCache::clear();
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
    // The colour put in where the mask covers, each pixel as the raster engine works out a fill
    // of the colour over it in the "source in" mode, without a painter set up for each icon.
    const QRgb tint = qPremultiply(color.rgba64()).toArgb32();
    for (int y = 0; y < m.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m.scanLine(y));
        for (int x = 0; x < m.width(); ++x) {
            line[x] = byteMul(tint, qAlpha(line[x]));
        }
    }
    m.setDevicePixelRatio(dpr);
    const QPixmap result = QPixmap::fromImage(std::move(m));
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
