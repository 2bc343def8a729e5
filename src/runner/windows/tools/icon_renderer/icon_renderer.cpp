// Renders an SVG into the Windows icon file plenora.exe carries: ten images, 256 x 256 at 32 bits
// per pixel (stored as PNG), and 48, 32 and 16 pixels square each at 4, 8 and 32 bits per pixel.
//   plenora_icon_renderer <icon.svg> <out.ico>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int kOpaque = 128; // alpha at or above which a paletted pixel is drawn

// One image of the icon: square size in pixels, bits per pixel, and its bytes, PNG or bitmap.
struct IconImage {
    int size;
    int bits;
    QByteArray data;
};

QImage Render(QSvgRenderer& svg, int size)
{
    // Straight (not premultiplied) alpha, so pixel() yields the alpha the transparency threshold
    // and the 32-bit rows use.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With no target rectangle the SVG fills the painter's whole device, i.e. the square image.
    svg.render(&painter);
    painter.end();
    return image;
}

// An adaptive palette of count colours by median cut. Entry 0 is black: transparent pixels use
// it, so that with their mask bit set the screen shows through unchanged.
std::vector<QRgb> Palette(const QImage& image, int count)
{
    // Only pixels at or above the threshold count, with alpha forced to opaque so equal colours
    // compare equal.
    std::vector<QRgb> opaque;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= kOpaque)
                opaque.push_back(image.pixel(x, y) | 0xFF000000u);

    // Distinct colours, so that a large flat area weighs no more than a thin outline.
    std::sort(opaque.begin(), opaque.end());
    opaque.erase(std::unique(opaque.begin(), opaque.end()), opaque.end());

    using Box = std::vector<QRgb>;
    std::vector<Box> boxes;
    // An image with no drawn pixels gets no boxes and an all-black palette.
    if (!opaque.empty())
        boxes.push_back(opaque);
    auto channel = [](QRgb colour, int c) { return c == 0 ? qRed(colour) : c == 1 ? qGreen(colour) : qBlue(colour); };
    // Returns the largest span of red, green or blue in a box; on a tie the earlier channel wins,
    // because the comparison is strict.
    auto widest = [&](const Box& box, int* which) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            auto [lo, hi] = std::minmax_element(box.begin(), box.end(),
                                                [&](QRgb a, QRgb b) { return channel(a, c) < channel(b, c); });
            const int range = channel(*hi, c) - channel(*lo, c);
            if (range > best) {
                best = range;
                *which = c;
            }
        }
        return best;
    };
    // count - 1 boxes because entry 0 is reserved: 16 entries at 4 bits allow 15 boxes.
    while (static_cast<int>(boxes.size()) < count - 1) {
        int split = -1, split_channel = 0, split_range = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int c = 0;
            // A one-colour box cannot be split; when no box has a span above 0 the loop stops
            // early.
            const int range = boxes[i].size() > 1 ? widest(boxes[i], &c) : 0;
            if (range > split_range) {
                split = static_cast<int>(i);
                split_range = range;
                split_channel = c;
            }
        }
        if (split < 0)
            break;
        Box& box = boxes[split];
        std::sort(box.begin(), box.end(),
                  [&](QRgb a, QRgb b) { return channel(a, split_channel) < channel(b, split_channel); });
        // The split is by count at the median along the widest channel: a box of 5 colours keeps 2
        // and the new box gets 3.
        Box upper(box.begin() + box.size() / 2, box.end());
        box.resize(box.size() / 2);
        boxes.push_back(std::move(upper));
    }

    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (const Box& box : boxes) {
        long r = 0, g = 0, b = 0;
        for (QRgb colour : box) {
            r += qRed(colour);
            g += qGreen(colour);
            b += qBlue(colour);
        }
        // n is never 0: only boxes of two or more colours are split, so each half keeps at least
        // one.
        const long n = static_cast<long>(box.size());
        palette.push_back(qRgb(int(r / n), int(g / n), int(b / n)));
    }
    // Pads unused entries with black up to the full count the bitmap header promises.
    palette.resize(static_cast<size_t>(count), qRgb(0, 0, 0));
    return palette;
}

int Nearest(const std::vector<QRgb>& palette, int r, int g, int b)
{
    // Index 0 is skipped, so a drawn pixel never takes the transparent entry; on equal distance
    // the lower index wins.
    int best = 1, best_distance = INT32_MAX;
    for (size_t i = 1; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Palette indices with Floyd-Steinberg dithering over the drawn pixels; transparent pixels get 0.
std::vector<int> Indices(const QImage& image, const std::vector<QRgb>& palette)
{
    const int w = image.width(), h = image.height();
    std::vector<std::array<float, 3>> work(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            work[size_t(y * w + x)] = {float(qRed(p)), float(qGreen(p)), float(qBlue(p))};
        }
    // No y >= 0 test is needed because the error only spreads to the same row or the next.
    auto drawn = [&](int x, int y) { return x >= 0 && x < w && y < h && qAlpha(image.pixel(x, y)) >= kOpaque; };
    std::vector<int> indices(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!drawn(x, y))
                continue;
            auto& p = work[size_t(y * w + x)];
            // Spread error can push a channel outside 0 to 255, so the value is rounded and
            // clamped before matching.
            const int r = std::clamp(int(p[0] + 0.5f), 0, 255), g = std::clamp(int(p[1] + 0.5f), 0, 255),
                      b = std::clamp(int(p[2] + 0.5f), 0, 255);
            const int index = Nearest(palette, r, g, b);
            indices[size_t(y * w + x)] = index;
            // The error is taken from the unclamped value, so the excess is passed on too.
            const float error[3] = {p[0] - qRed(palette[size_t(index)]), p[1] - qGreen(palette[size_t(index)]),
                                    p[2] - qBlue(palette[size_t(index)])};
            const struct {
                int dx, dy;
                float weight;
            } spread[] = {{1, 0, 7 / 16.f}, {-1, 1, 3 / 16.f}, {0, 1, 5 / 16.f}, {1, 1, 1 / 16.f}};
            for (const auto& s : spread)
                if (drawn(x + s.dx, y + s.dy))
                    for (int c = 0; c < 3; ++c)
                        work[size_t((y + s.dy) * w + x + s.dx)][size_t(c)] += error[c] * s.weight;
        }
    return indices;
}

int Stride(int width, int bits)
{
    // Rows are padded to whole 4-byte words: 16 pixels at 4 bits give 8 bytes, and 48 pixels at 1
    // bit give 8.
    return ((width * bits + 31) / 32) * 4;
}

// An icon image as a device-independent bitmap: header, palette, colour rows, then the
// transparency mask, both bottom-up.
QByteArray Dib(const QImage& image, int bits)
{
    // Icon images are square, so the width serves for both sides.
    const int size = image.width();
    std::vector<QRgb> palette;
    std::vector<int> indices;
    if (bits <= 8) {
        // 16 or 256 entries; 32-bit images have no palette or indices.
        palette = Palette(image, 1 << bits);
        indices = Indices(image, palette);
    }
    const int xor_stride = Stride(size, bits), and_stride = Stride(size, 1);

    QByteArray dib;
    QDataStream out(&dib, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // A 40-byte header whose height is doubled because it counts the colour and mask rows
    // together; one plane, no compression, then the byte size of both, e.g. (8 + 4) * 16 = 192 for
    // 16 pixels at 4 bits.
    out << quint32(40) << qint32(size) << qint32(size * 2) << quint16(1) << quint16(bits) << quint32(0)
        << quint32((xor_stride + and_stride) * size) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (QRgb colour : palette)
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);

    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(xor_stride, '\0');
        for (int x = 0; x < size; ++x) {
            if (bits == 32) {
                const QRgb p = image.pixel(x, y);
                row[x * 4] = char(qBlue(p));
                row[x * 4 + 1] = char(qGreen(p));
                row[x * 4 + 2] = char(qRed(p));
                row[x * 4 + 3] = char(qAlpha(p));
            } else if (bits == 8) {
                row[x] = char(indices[size_t(y * size + x)]);
            } else {
                // Even columns take the high nibble: indices 3 and 5 in columns 0 and 1 give the
                // byte 0x35.
                row[x / 2] = char(row[x / 2] | (indices[size_t(y * size + x)] << (x % 2 ? 0 : 4)));
            }
        }
        out.writeRawData(row.constData(), row.size());
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(and_stride, '\0');
        for (int x = 0; x < size; ++x)
            if (qAlpha(image.pixel(x, y)) < kOpaque)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.writeRawData(row.constData(), row.size());
    }
    return dib;
}

QByteArray Png(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray IconFile(const std::vector<IconImage>& images)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Icon directory header: a reserved zero, type 1 for an icon, then the image count.
    out << quint16(0) << quint16(1) << quint16(images.size());
    // Image data starts after the 6-byte header and one 16-byte entry per image: 166 for ten
    // images.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (const IconImage& image : images) {
        // A size of 0 stands for 256; the colour count is 16 for 4-bit images and 0 otherwise.
        out << quint8(image.size >= 256 ? 0 : image.size) << quint8(image.size >= 256 ? 0 : image.size)
            << quint8(image.bits == 4 ? 16 : 0) << quint8(0) << quint16(1) << quint16(image.bits)
            << quint32(image.data.size()) << offset;
        offset += quint32(image.data.size());
    }
    // Data is written in the same order as the entries, so each offset counted above matches.
    for (const IconImage& image : images)
        out.writeRawData(image.data.constData(), image.data.size());
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <icon.svg> <out.ico>\n", argv[0]);
        return 2;
    }
    // The offscreen platform lets the tool run without a display; it must be set before the
    // application object is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot read the icon %s\n", argv[1]);
        return 1;
    }

    // The 256-pixel image comes first, then 48, 32 and 16 pixels at 4, 8 and 32 bits each, ten in
    // all.
    std::vector<IconImage> images{{256, 32, Png(Render(svg, 256))}};
    for (int size : {48, 32, 16}) {
        // Each size is rendered once and shared by its three depths.
        const QImage rendered = Render(svg, size);
        for (int bits : {4, 8, 32})
            images.push_back({size, bits, Dib(rendered, bits)});
    }

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(IconFile(images)) < 0 || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
