#include "platform/ui/gaussian_blur.h"

#include "platform/system/folders.h"
#include "platform/ui/kept_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plenora::platform::ui {

void boxSizesForSigma(double sigma, int sizes[3])
{
    // Ideal averaging width for three passes, rounded down to an odd width and split between
    // two odd widths so that the variance matches.
    const int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int wl = static_cast<int>(std::floor(ideal));
    if (wl % 2 == 0) {
        --wl;
    }
    wl = std::max(wl, 1);
    const int wu = wl + 2;
    const double mIdeal = (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
    const int m = static_cast<int>(std::lround(mIdeal));
    for (int i = 0; i < n; ++i) {
        sizes[i] = i < m ? wl : wu;
    }
}

namespace {

// Rounded averages of a box `width` pixels wide, looked up by the sum of its pixels (a channel
// of 8 bits): the same as (sum + width / 2) / width, without a division per pixel.
std::vector<uint8_t> averages(int width)
{
    std::vector<uint8_t> table(static_cast<size_t>(255 * width + 1));
    for (size_t sum = 0; sum < table.size(); ++sum) {
        table[sum] = static_cast<uint8_t>((sum + static_cast<size_t>(width / 2)) / static_cast<size_t>(width));
    }
    return table;
}

// One box pass of radius r along every row of a plane of one channel, edges clamped.
void boxRows(const uint8_t* src, uint8_t* dst, int w, int h, int r, const uint8_t* average)
{
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = src + static_cast<ptrdiff_t>(y) * w;
        uint8_t* out = dst + static_cast<ptrdiff_t>(y) * w;
        const auto at = [&](int i) -> uint32_t { return in[std::clamp(i, 0, w - 1)]; };
        uint32_t sum = 0;
        for (int i = -r; i <= r; ++i) {
            sum += at(i);
        }
        for (int i = 0; i < w; ++i) {
            out[i] = average[sum];
            sum += at(i + r + 1);
            sum -= at(i - r);
        }
    }
}

// One box pass of radius r down every column of a plane, edges clamped: the columns are
// walked side by side, a row at a time, so the plane is read in the order it lies in memory.
void boxColumns(const uint8_t* src, uint8_t* dst, int w, int h, int r, const uint8_t* average,
                std::vector<uint32_t>& sums)
{
    const auto row = [&](int y) { return src + static_cast<ptrdiff_t>(std::clamp(y, 0, h - 1)) * w; };
    sums.assign(static_cast<size_t>(w), 0);
    uint32_t* sum = sums.data();
    for (int j = -r; j <= r; ++j) {
        const uint8_t* in = row(j);
        for (int x = 0; x < w; ++x) {
            sum[x] += in[x];
        }
    }
    for (int y = 0; y < h; ++y) {
        uint8_t* out = dst + static_cast<ptrdiff_t>(y) * w;
        const uint8_t* entering = row(y + r + 1);
        const uint8_t* leaving = row(y - r);
        for (int x = 0; x < w; ++x) {
            out[x] = average[sum[x]];
            sum[x] += entering[x];
            sum[x] -= leaving[x];
        }
    }
}

}  // namespace

QImage gaussianBlur(const QImage& image, double sigma)
{
    if (image.isNull() || sigma <= 0) {
        return image;
    }
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width();
    const int h = src.height();
    int sizes[3];
    boxSizesForSigma(sigma, sizes);

    // Each channel is blurred on its own, in a plane of its own; a picture with no colour in it
    // (a shape in black, as shadows are drawn) blurs its alpha alone, the others staying zero.
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    uint32_t colour = 0;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            colour |= line[x];
        }
    }
    const int channels = (colour & 0x00ffffffu) ? 4 : 1;  // alpha is channel 0
    std::vector<uint8_t> planes(count * static_cast<size_t>(channels));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int c = 0; c < channels; ++c) {
            uint8_t* plane = planes.data() + count * static_cast<size_t>(c) + at;
            const int shift = 24 - 8 * c;
            for (int x = 0; x < w; ++x) {
                plane[x] = static_cast<uint8_t>(line[x] >> shift);
            }
        }
    }

    std::vector<uint8_t> scratch(count);
    std::vector<uint32_t> sums;
    for (int pass = 0; pass < 3; ++pass) {
        const int r = (sizes[pass] - 1) / 2;
        if (r <= 0) {
            continue;
        }
        const std::vector<uint8_t> average = averages(sizes[pass]);
        for (int c = 0; c < channels; ++c) {
            uint8_t* plane = planes.data() + count * static_cast<size_t>(c);
            boxRows(plane, scratch.data(), w, h, r, average.data());
            boxColumns(scratch.data(), plane, w, h, r, average.data(), sums);
        }
    }

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(image.devicePixelRatio());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w);
        std::fill(line, line + w, 0u);
        for (int c = 0; c < channels; ++c) {
            const uint8_t* plane = planes.data() + count * static_cast<size_t>(c) + at;
            const int shift = 24 - 8 * c;
            for (int x = 0; x < w; ++x) {
                line[x] |= static_cast<uint32_t>(plane[x]) << shift;
            }
        }
    }
    return out;
}

namespace {

// Bump when gaussianBlur gives other pixels for the same picture, so that no kept file of the
// old blur is read.
constexpr char kBlurVersion[] = "box3-planes-1";
constexpr char kKeptHeader[8] = {'P', 'L', 'N', 'B', 'L', 'U', 'R', '1'};

QString keptFile(const QImage* src, QSize size, double sigma, const QString& name)
{
    const QString cache = Folders::cache();
    if (cache.isEmpty()) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    const int w = size.width();
    const int h = size.height();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&w), sizeof w));
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&h), sizeof h));
    if (name.isEmpty()) {
        for (int y = 0; y < h; ++y) {
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(src->constScanLine(y)), qsizetype(w) * 4));
        }
    } else {
        hash.addData(QByteArrayView("named:"));
        hash.addData(name.toUtf8());
    }
    hash.addData(QByteArray::number(sigma, 'g', 17));
    hash.addData(QByteArrayView(kBlurVersion));
    hash.addData(QByteArrayView(qVersion()));
    return QDir(QDir(cache).filePath(QStringLiteral("blurs"))).filePath(QString::fromLatin1(hash.result().toHex()) +
                                                                         QStringLiteral(".blur"));
}

QImage readKept(const QString& file, int w, int h)
{
    const qint64 size = qint64(sizeof kKeptHeader) + qint64(w) * h * 4;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() != size) {
        return {};
    }
    char header[sizeof kKeptHeader];
    if (in.read(header, sizeof header) != qint64(sizeof header) || std::memcmp(header, kKeptHeader, sizeof header) != 0) {
        return {};
    }
    // Straight into the picture's rows (rows of this format have no padding).
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.bytesPerLine() != qsizetype(w) * 4 ||
        in.read(reinterpret_cast<char*>(image.bits()), qint64(w) * h * 4) != qint64(w) * h * 4) {
        return {};
    }
    return image;
}

void writeKept(const QString& file, const QImage& image)
{
    QByteArray bytes(kKeptHeader, sizeof kKeptHeader);
    bytes.reserve(bytes.size() + qsizetype(image.width()) * image.height() * 4);
    for (int y = 0; y < image.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    }
    keepFile(file, bytes, kMaxKeptBlurs);
}

}  // namespace

QImage keptGaussianBlur(const QImage& image, double sigma, const QString& name)
{
    if (image.isNull() || sigma <= 0) {
        return image;
    }
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QString file = keptFile(&src, src.size(), sigma, name);
    if (!file.isEmpty()) {
        if (QImage kept = readKept(file, src.width(), src.height()); !kept.isNull()) {
            kept.setDevicePixelRatio(image.devicePixelRatio());
            return kept;
        }
    }
    QImage blurred = gaussianBlur(src, sigma);
    blurred.setDevicePixelRatio(image.devicePixelRatio());
    if (!file.isEmpty()) {
        writeKept(file, blurred);
    }
    return blurred;
}

QImage keptGaussianBlur(QSize size, double sigma, const QString& name, const std::function<QImage()>& draw)
{
    if (!size.isEmpty() && sigma > 0 && !name.isEmpty()) {
        if (const QString file = keptFile(nullptr, size, sigma, name); !file.isEmpty()) {
            if (QImage kept = readKept(file, size.width(), size.height()); !kept.isNull()) {
                return kept;
            }
        }
    }
    return keptGaussianBlur(draw(), sigma, name);
}

}  // namespace plenora::platform::ui
