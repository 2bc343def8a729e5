#include "platform/ui/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// One box pass along a line of `count` pixels spaced `stride` apart, radius r, edge clamped.
void boxLine(const uint32_t* src, uint32_t* dst, int count, int stride, int r)
{
    if (r <= 0) {
        for (int i = 0; i < count; ++i) {
            dst[i * stride] = src[i * stride];
        }
        return;
    }
    const int width = 2 * r + 1;
    auto at = [&](int i) { return src[std::clamp(i, 0, count - 1) * stride]; };
    uint32_t sa = 0, sr = 0, sg = 0, sb = 0;
    for (int i = -r; i <= r; ++i) {
        const uint32_t p = at(i);
        sa += p >> 24;
        sr += (p >> 16) & 0xff;
        sg += (p >> 8) & 0xff;
        sb += p & 0xff;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t a = (sa + width / 2) / width;
        const uint32_t rr = (sr + width / 2) / width;
        const uint32_t g = (sg + width / 2) / width;
        const uint32_t b = (sb + width / 2) / width;
        dst[i * stride] = (a << 24) | (rr << 16) | (g << 8) | b;
        const uint32_t out = at(i - r);
        const uint32_t in = at(i + r + 1);
        sa += (in >> 24) - (out >> 24);
        sr += ((in >> 16) & 0xff) - ((out >> 16) & 0xff);
        sg += ((in >> 8) & 0xff) - ((out >> 8) & 0xff);
        sb += (in & 0xff) - (out & 0xff);
    }
}

}  // namespace

QImage gaussianBlur(const QImage& image, double sigma)
{
    if (image.isNull() || sigma <= 0) {
        return image;
    }
    QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width();
    const int h = src.height();
    int sizes[3];
    boxSizesForSigma(sigma, sizes);

    std::vector<uint32_t> a(static_cast<size_t>(w) * h);
    std::vector<uint32_t> b(a.size());
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        std::copy(line, line + w, a.begin() + static_cast<ptrdiff_t>(y) * w);
    }
    for (int pass = 0; pass < 3; ++pass) {
        const int r = (sizes[pass] - 1) / 2;
        for (int y = 0; y < h; ++y) {
            boxLine(a.data() + static_cast<ptrdiff_t>(y) * w, b.data() + static_cast<ptrdiff_t>(y) * w, w, 1, r);
        }
        for (int x = 0; x < w; ++x) {
            boxLine(b.data() + x, a.data() + x, h, w, r);
        }
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(image.devicePixelRatio());
    for (int y = 0; y < h; ++y) {
        std::copy(a.begin() + static_cast<ptrdiff_t>(y) * w, a.begin() + static_cast<ptrdiff_t>(y + 1) * w,
                  reinterpret_cast<uint32_t*>(out.scanLine(y)));
    }
    return out;
}

}  // namespace plenora::platform::ui
