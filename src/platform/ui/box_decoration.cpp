#include "platform/ui/box_decoration.h"

#include "platform/ui/gaussian_blur.h"
#include "platform/ui/kept_file.h"

#include "platform/system/folders.h"

#include <QCache>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plenora::platform::ui {

double fittedRadius(const QRectF& rect, double radius)
{
    return std::max(0.0, std::min({radius, rect.width() / 2, rect.height() / 2}));
}

QPainterPath roundedRectPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double r = fittedRadius(rect, radius);
    if (r <= 0) {
        path.addRect(rect);
    } else {
        path.addRoundedRect(rect, r, r);
    }
    return path;
}

namespace {

// How far the three box passes of a blur of sigma reach: a blurred pixel depends on the mask
// within this many pixels of it, along each axis.
int blurReach(double sigma)
{
    int sizes[3];
    boxSizesForSigma(sigma, sizes);
    return (sizes[0] - 1) / 2 + (sizes[1] - 1) / 2 + (sizes[2] - 1) / 2;
}

// The whole logical pixels that can be left out of the straight middle of a side of the
// rounded rectangle before blurring: every pixel row (or column) across the straight part
// is the same, so the blur of the shortened shape, with one of its middle lines repeated,
// is the blur of the whole shape. Enough of the straight part is kept that the line repeated
// lies farther than the blur's reach from both corners. The amount is a whole number of
// device pixels too, so the far edge keeps its place within its pixel.
double spareLength(double side, double radius, double margin, qreal dpr, int reach)
{
    const double first = std::ceil((margin + radius) * dpr) + 1;           // first straight line, with a guard
    const double last = std::floor((margin + side - radius) * dpr) - 2;    // last one, with a guard
    const double spare = (last - first + 1) - (2 * reach + 3);
    if (spare < 1) {
        return 0;
    }
    for (double cut = std::floor(spare / dpr); cut >= 1; --cut) {
        if (cut * dpr == std::floor(cut * dpr) && cut * dpr <= spare) {
            return cut;
        }
    }
    return 0;
}

QString cacheKey(std::initializer_list<double> values)
{
    QString key;
    for (double v : values) {
        key += QString::number(v, 'g', 17) + QLatin1Char(' ');
    }
    return key;
}

// The blurred mask of a rounded rectangle in the shadow's colour, `margin` logical pixels
// larger on every side, blurred at a size no larger than the corners and the blur need: the
// full picture is that image with one column repeated `extraX` times after column `atX` and
// one row repeated `extraY` times after row `atY`.
struct ShadowPieces {
    QImage tinted;
    QSize full;
    int atX = 0;
    int extraX = 0;
    int atY = 0;
    int extraY = 0;
};

ShadowPieces shadowPieces(QSizeF size, double radius, double sigma, qreal dpr, const QColor& colour)
{
    const double margin = std::ceil(sigma * 3);
    ShadowPieces pieces;
    pieces.full = QSize(static_cast<int>(std::ceil((size.width() + 2 * margin) * dpr)),
                        static_cast<int>(std::ceil((size.height() + 2 * margin) * dpr)));
    const double r = fittedRadius(QRectF(QPointF(0, 0), size), radius);
    const int reach = blurReach(sigma * dpr);
    const QSizeF shortened(size.width() - spareLength(size.width(), r, margin, dpr, reach),
                           size.height() - spareLength(size.height(), r, margin, dpr, reach));
    const QSize px(static_cast<int>(std::ceil((shortened.width() + 2 * margin) * dpr)),
                   static_cast<int>(std::ceil((shortened.height() + 2 * margin) * dpr)));

    // The shortened shapes, blurred and tinted: a few kinds of card give a few of them.
    thread_local QCache<QString, QImage> tintedMasks(2 * 1024);  // KiB
    const QString key = cacheKey({shortened.width(), shortened.height(), r, sigma, dpr}) +
                        QString::number(colour.rgba64().toArgb32(), 16);
    if (QImage* hit = tintedMasks.object(key)) {
        pieces.tinted = *hit;
    } else {
        // The same few shapes at every start: their blur is kept in the cache folder, named
        // from what the shape is drawn from, and the shape is drawn only when it is not kept.
        pieces.tinted = keptGaussianBlur(
            px, sigma * dpr,
            QStringLiteral("rounded-rect-shadow-1 ") +
                cacheKey({shortened.width(), shortened.height(), radius, margin, double(px.width()), double(px.height()), dpr}),
            [&] {
                QImage shape(px, QImage::Format_ARGB32_Premultiplied);
                shape.fill(Qt::transparent);
                QPainter p(&shape);
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(dpr, dpr);
                p.fillPath(roundedRectPath(QRectF(QPointF(margin, margin), shortened), radius), Qt::black);
                p.end();
                return shape;
            });
        {
            QPainter p(&pieces.tinted);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(pieces.tinted.rect(), colour);
        }
        tintedMasks.insert(key, new QImage(pieces.tinted),
                           std::max<qsizetype>(1, pieces.tinted.sizeInBytes() / 1024));
    }

    // The middle line of the straight part is the one repeated.
    const auto middle = [&](double shortSide) {
        const double first = std::ceil((margin + r) * dpr) + 1;
        const double last = std::floor((margin + shortSide - r) * dpr) - 2;
        return static_cast<int>((first + last) / 2);
    };
    pieces.extraX = pieces.full.width() - px.width();
    pieces.extraY = pieces.full.height() - px.height();
    pieces.atX = pieces.extraX > 0 ? middle(shortened.width()) : px.width() - 1;
    pieces.atY = pieces.extraY > 0 ? middle(shortened.height()) : px.height() - 1;
    return pieces;
}

// Rings are kept in the cache folder (rings/) as the path itself, every point as it was worked
// out, so that a ring read back fills exactly the pixels of the one worked out: a file named from
// the box, the ring's own version and the toolkit's, whose clipping gives the points.
constexpr char kRingVersion[] = "rounded-ring-1";
constexpr char kRingHeader[8] = {'P', 'L', 'N', 'R', 'I', 'N', 'G', '1'};
constexpr int kMaxKeptRings = 256;

QString keptRingFile(const QString& key)
{
    const QString cache = Folders::cache();
    if (cache.isEmpty()) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(key.toUtf8());
    hash.addData(QByteArrayView(kRingVersion));
    hash.addData(QByteArrayView(qVersion()));
    return QDir(QDir(cache).filePath(QStringLiteral("rings")))
        .filePath(QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".ring"));
}

bool readKeptRing(const QString& file, QPainterPath& ring)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (!bytes.startsWith(QByteArrayView(kRingHeader, sizeof kRingHeader))) {
        return false;
    }
    QDataStream stream(bytes.sliced(sizeof kRingHeader));
    stream.setVersion(QDataStream::Qt_6_0);
    QPainterPath path;
    stream >> path;
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || path.isEmpty()) {
        return false;
    }
    ring = path;
    return true;
}

void writeKeptRing(const QString& file, const QPainterPath& ring)
{
    QByteArray bytes(kRingHeader, sizeof kRingHeader);
    {
        QDataStream stream(&bytes, QIODevice::Append);
        stream.setVersion(QDataStream::Qt_6_0);
        stream << ring;
    }
    keepFile(file, bytes, kMaxKeptRings);
}

// The ring a border of width w fills inside the rounded rectangle `outer` of rect. The same box
// gives the same ring, kept for the next paint: a frame paints a box in several bands, and each
// repaint paints it again, and taking one rounded rectangle out of another is slow. The boxes of
// the first screen are the same at every start: their rings are kept in the cache folder too.
QPainterPath borderRing(const QRectF& rect, double radius, double w, const QPainterPath& outer)
{
    const QRectF innerRect = rect.adjusted(w, w, -w, -w);
    if (innerRect.isEmpty()) {
        return outer;
    }
    thread_local QCache<QString, QPainterPath> rings(64);
    const QString key = cacheKey({rect.x(), rect.y(), rect.width(), rect.height(), radius, w});
    if (const QPainterPath* hit = rings.object(key)) {
        return *hit;
    }
    const QString file = keptRingFile(key);
    QPainterPath ring;
    if (file.isEmpty() || !readKeptRing(file, ring)) {
        ring = outer.subtracted(roundedRectPath(innerRect, std::max(0.0, fittedRadius(rect, radius) - w)));
        if (!file.isEmpty()) {
            writeKeptRing(file, ring);
        }
    }
    rings.insert(key, new QPainterPath(ring));
    return ring;
}

// The full picture, in an image of its own.
QImage assembled(const ShadowPieces& pieces, qreal dpr)
{
    const QImage& src = pieces.tinted;
    QImage out(pieces.full, QImage::Format_ARGB32_Premultiplied);
    const int w = src.width();
    for (int y = 0; y < src.height(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        auto* to = reinterpret_cast<uint32_t*>(out.scanLine(y <= pieces.atY ? y : y + pieces.extraY));
        std::copy(from, from + pieces.atX + 1, to);
        std::fill(to + pieces.atX + 1, to + pieces.atX + 1 + pieces.extraX, from[pieces.atX]);
        std::copy(from + pieces.atX + 1, from + w, to + pieces.atX + 1 + pieces.extraX);
        if (y == pieces.atY) {
            for (int i = 1; i <= pieces.extraY; ++i) {
                std::memcpy(out.scanLine(y + i), to, static_cast<size_t>(out.bytesPerLine()));
            }
        }
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

// Draws the full picture with its top-left corner at `at`, piece by piece: each part of the
// small image once, the repeated column and row stretched out. Only for a painter that maps
// logical pixels one to one onto whole device pixels, where each piece lands exactly where
// it lies in the full picture.
void drawPieces(QPainter& painter, QPoint at, const ShadowPieces& pieces)
{
    const QImage& src = pieces.tinted;
    // Along each axis: the part up to the repeated line, the repeated line, the rest.
    struct Span {
        int from, length, to, drawn;
    };
    const auto spans = [](int atLine, int extra, int size) {
        return std::array<Span, 3>{Span{0, atLine + 1, 0, atLine + 1}, Span{atLine, 1, atLine + 1, extra},
                                   Span{atLine + 1, size - atLine - 1, atLine + 1 + extra, size - atLine - 1}};
    };
    const auto columns = spans(pieces.atX, pieces.extraX, src.width());
    const auto rows = spans(pieces.atY, pieces.extraY, src.height());
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            if (row.drawn <= 0 || column.drawn <= 0 || row.length <= 0 || column.length <= 0) {
                continue;
            }
            const QRect source(column.from, row.from, column.length, row.length);
            if (column.drawn == column.length && row.drawn == row.length) {
                painter.drawImage(at + QPoint(column.to, row.to), src, source);
            } else {
                painter.drawImage(QRectF(at.x() + column.to, at.y() + row.to, column.drawn, row.drawn), src,
                                  QRectF(source));
            }
        }
    }
}

// The shadow's box: the rectangle grown by its spread and moved by its offset.
QRectF shadowBox(const QRectF& rect, const BoxShadow& shadow)
{
    return rect.adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius, shadow.spreadRadius)
        .translated(shadow.offset);
}

// The top-left corner of the shadow's picture: the blur reaches this far out of the box.
QPointF pictureOrigin(const QRectF& box, double sigma)
{
    const double margin = std::ceil(sigma * 3);
    return box.topLeft() - QPointF(margin, margin);
}

bool isWhole(double v) { return v == std::floor(v); }

}  // namespace

void paintShadow(QPainter& painter, const QRectF& rect, double radius, const BoxShadow& shadow)
{
    const QRectF box = shadowBox(rect, shadow);
    if (box.isEmpty() || shadow.color.alpha() == 0) {
        return;
    }
    const double sigma = shadow.sigma();
    const double r = radius + shadow.spreadRadius;
    if (sigma <= 0) {
        painter.fillPath(roundedRectPath(box, r), shadow.color);
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF origin = pictureOrigin(box, sigma);
    const ShadowPieces pieces = shadowPieces(box.size(), r, sigma, dpr, shadow.color);
    if (pieces.extraX == 0 && pieces.extraY == 0) {
        QImage image = pieces.tinted;
        image.setDevicePixelRatio(dpr);
        painter.drawImage(origin, image);
        return;
    }
    // One to one onto whole device pixels (the usual case on a standard screen): the pieces
    // straight onto the target, with no full-size picture made. Else the picture is assembled.
    const QTransform& t = painter.deviceTransform();
    if (dpr == 1 && t.type() <= QTransform::TxTranslate && isWhole(t.dx()) && isWhole(t.dy()) && isWhole(origin.x()) &&
        isWhole(origin.y())) {
        drawPieces(painter, origin.toPoint(), pieces);
        return;
    }
    painter.drawImage(origin, assembled(pieces, dpr));
}

namespace {

// x * a / 255 on each channel of a premultiplied pixel, rounded exactly as the raster engine
// scales a source pixel by the coverage of a clip.
uint32_t scaledByCoverage(uint32_t x, uint32_t a)
{
    uint64_t t = ((uint64_t(x) | (uint64_t(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return uint32_t(t) | uint32_t(t >> 24);
}

// The end of the run of wholly covered pixels (0xffffffff) that starts at `from`, in a row of w.
int endOfCoveredRun(const uint32_t* row, int from, int w)
{
    int end = from;
#if defined(__SSE2__)
    const __m128i covered = _mm_set1_epi32(-1);
    for (; end + 4 <= w; end += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + end));
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi32(v, covered));
        if (same != 0xffff) {
            return end + __builtin_ctz(unsigned(~same)) / 4;
        }
    }
#endif
    while (end < w && row[end] == 0xffffffffu) {
        ++end;
    }
    return end;
}

// The shadow painted through the clip the plain way: the painter clipped to it (unless it
// already clips), the shadow painted as paintShadow paints it.
void paintShadowThroughPainterClip(QPainter& painter, const QRectF& rect, double radius, const BoxShadow& shadow,
                                   const QPainterPath& clip)
{
    if (painter.hasClipping()) {
        paintShadow(painter, rect, radius, shadow);
        return;
    }
    painter.save();
    painter.setClipPath(clip);
    paintShadow(painter, rect, radius, shadow);
    painter.restore();
}

// Whether the shadow's picture, made with the clip already applied, comes out as the same pixels
// blended unclipped: a visible blurred shadow on a raster device at one device pixel per logical
// pixel, moved by whole pixels only, its picture on whole pixels, blended plainly.
bool clipCanBeAppliedToPicture(QPainter& painter, const QRectF& box, double sigma, QPointF origin,
                               const BoxShadow& shadow)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform& t = painter.deviceTransform();
    QPaintEngine* engine = painter.paintEngine();
    return !(box.isEmpty() || shadow.color.alpha() == 0 || sigma <= 0 || dpr != 1 || !engine ||
             engine->type() != QPaintEngine::Raster || t.type() > QTransform::TxTranslate || !isWhole(t.dx()) ||
             !isWhole(t.dy()) || !isWhole(origin.x()) || !isWhole(origin.y()) || painter.opacity() != 1 ||
             painter.compositionMode() != QPainter::CompositionMode_SourceOver);
}

// In device pixels: the part of the picture at `picture` inside the clip (moved by `shift`) and
// inside the area the engine is painting, if it says.
QRect areaToPaint(QPaintEngine& engine, const QRect& picture, const QPainterPath& clip, QPoint shift)
{
    QRect area = picture.intersected(clip.boundingRect().toAlignedRect().translated(shift));
    const QRegion painted = engine.systemClip();
    if (!painted.isEmpty()) {
        area = area.intersected(painted.boundingRect());
    }
    return area;
}

// The rows of the full picture across the area, scaled pixel by pixel by how much of each the
// clip lets through, as a blend through the clip scales them.
class ClippedPictureRows {
public:
    ClippedPictureRows(const ShadowPieces& pieces, int firstColumn, int width)
        : pieces_(pieces), firstColumn_(firstColumn), width_(width), row_(static_cast<size_t>(width)),
          lastCover_(static_cast<size_t>(width)), lastOut_(static_cast<size_t>(width))
    {
    }

    // Turns the coverage in `to` (one row of the area) into the pixels of the picture's row
    // `sourceRow` that the clip lets through.
    void apply(uint32_t* to, int sourceRow)
    {
        const size_t rowBytes = static_cast<size_t>(width_) * sizeof(uint32_t);
        // A row of the picture's repeated part that the clip covers as the row before: it
        // comes out as that row did (across the straight middle of a card, nearly every row).
        if (sourceRow == lastSource_ && std::memcmp(to, lastCover_.data(), rowBytes) == 0) {
            std::memcpy(to, lastOut_.data(), rowBytes);
            return;
        }
        std::memcpy(lastCover_.data(), to, rowBytes);
        if (sourceRow != shownRow_) {
            spreadRow(reinterpret_cast<const uint32_t*>(pieces_.tinted.constScanLine(sourceRow)));
            shownRow_ = sourceRow;
        }
        scaleByCoverage(to);
        std::memcpy(lastOut_.data(), to, rowBytes);
        lastSource_ = sourceRow;
    }

private:
    // A row of the full picture across the area, from a row of the small one: the part up to the
    // repeated column, the repeated column, the rest.
    void spreadRow(const uint32_t* from)
    {
        int x = 0;
        for (; x < width_ && firstColumn_ + x <= pieces_.atX; ++x) {
            row_[static_cast<size_t>(x)] = from[firstColumn_ + x];
        }
        for (; x < width_ && firstColumn_ + x <= pieces_.atX + pieces_.extraX; ++x) {
            row_[static_cast<size_t>(x)] = from[pieces_.atX];
        }
        for (; x < width_; ++x) {
            row_[static_cast<size_t>(x)] = from[firstColumn_ + x - pieces_.extraX];
        }
    }

    // Runs the clip covers wholly take the picture's pixels as they are, runs it leaves out stay
    // empty; the pixels on its edge are scaled.
    void scaleByCoverage(uint32_t* to) const
    {
        for (int x = 0; x < width_;) {
            if (to[x] == 0xffffffffu) {
                const int end = endOfCoveredRun(to, x + 1, width_);
                std::memcpy(to + x, row_.data() + x, static_cast<size_t>(end - x) * sizeof(uint32_t));
                x = end;
            } else {
                const uint32_t c = to[x] >> 24;
                if (c != 0) {
                    to[x] = scaledByCoverage(row_[static_cast<size_t>(x)], c);
                }
                ++x;
            }
        }
    }

    const ShadowPieces& pieces_;
    const int firstColumn_;
    const int width_;
    std::vector<uint32_t> row_;  // the row of the full picture last spread out
    int shownRow_ = -1;          // and its row of the small one
    // The coverage and the result of the row last worked out, and its row of the picture.
    std::vector<uint32_t> lastCover_;
    std::vector<uint32_t> lastOut_;
    int lastSource_ = -1;
};

// The row of the small picture that row i of the full one repeats.
int sourceIndex(int i, int atLine, int extra) { return i <= atLine ? i : (i <= atLine + extra ? atLine : i - extra); }

// Paints `area` (device pixels) of the full picture at `at` with the clip already applied, with
// the painter's clip off: outside the clip the picture is empty. A band of rows at a time, in one
// buffer kept for every shadow; each band's coverage is the same clip, set as the painter sets
// it, over white.
void paintClippedPicture(QPainter& painter, const ShadowPieces& pieces, QPoint at, const QRect& area, QPoint shift,
                         const QPainterPath& clip)
{
    constexpr int kBandRows = 64;
    thread_local std::vector<uint32_t> buffer;
    buffer.resize(std::max(buffer.size(), static_cast<size_t>(area.width()) * kBandRows));
    QImage band(reinterpret_cast<uchar*>(buffer.data()), area.width(), kBandRows, area.width() * 4,
                QImage::Format_ARGB32_Premultiplied);
    QPainter cover(&band);
    cover.setRenderHints(painter.renderHints());
    ClippedPictureRows picture(pieces, area.x() - at.x(), area.width());
    painter.save();
    painter.setClipping(false);
    for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
        const int rows = std::min(kBandRows, area.bottom() + 1 - top);
        std::fill(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(area.width()) * rows, 0u);
        cover.setTransform(QTransform::fromTranslate(shift.x() - area.left(), shift.y() - top));
        cover.setClipPath(clip);
        cover.resetTransform();
        cover.fillRect(QRect(0, 0, area.width(), rows), Qt::white);
        for (int y = 0; y < rows; ++y) {
            picture.apply(buffer.data() + static_cast<ptrdiff_t>(y) * area.width(),
                          sourceIndex(top + y - at.y(), pieces.atY, pieces.extraY));
        }
        painter.drawImage(QPoint(area.left(), top) - shift, band, QRect(0, 0, area.width(), rows));
    }
    painter.restore();
}

}  // namespace

void paintShadowThrough(QPainter& painter, const QRectF& rect, double radius, const BoxShadow& shadow,
                        const QPainterPath& clip)
{
    const QRectF box = shadowBox(rect, shadow);
    const double sigma = shadow.sigma();
    const QPointF origin = pictureOrigin(box, sigma);
    if (!clipCanBeAppliedToPicture(painter, box, sigma, origin, shadow)) {
        paintShadowThroughPainterClip(painter, rect, radius, shadow, clip);
        return;
    }
    const ShadowPieces pieces = shadowPieces(box.size(), radius + shadow.spreadRadius, sigma, 1.0, shadow.color);
    const QTransform& t = painter.deviceTransform();
    const QPoint shift(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    const QPoint at = origin.toPoint() + shift;
    const QRect area = areaToPaint(*painter.paintEngine(), QRect(at, pieces.full), clip, shift);
    if (area.isEmpty()) {
        return;
    }
    paintClippedPicture(painter, pieces, at, area, shift, clip);
}

void paintBoxFillAndBorder(QPainter& painter, const QRectF& rect, const BoxDecoration& d)
{
    const QPainterPath outer = roundedRectPath(rect, d.borderRadius);
    if (d.gradient) {
        const auto at = [&rect](QPointF a) {
            return QPointF(rect.center().x() + a.x() * rect.width() / 2,
                           rect.center().y() + a.y() * rect.height() / 2);
        };
        QLinearGradient g(at(d.gradient->begin), at(d.gradient->end));
        for (const auto& [pos, colour] : d.gradient->stops) {
            g.setColorAt(pos, colour);
        }
        painter.fillPath(outer, g);
    } else if (d.color) {
        painter.fillPath(outer, *d.color);
    }
    if (d.borderColor && d.borderWidth > 0) {
        painter.fillPath(borderRing(rect, d.borderRadius, d.borderWidth, outer), *d.borderColor);
    }
}

void paintBoxDecoration(QPainter& painter, const QRectF& rect, const BoxDecoration& d)
{
    for (const BoxShadow& s : d.shadows) {
        paintShadow(painter, rect, d.borderRadius, s);
    }
    paintBoxFillAndBorder(painter, rect, d);
}

}  // namespace plenora::platform::ui
