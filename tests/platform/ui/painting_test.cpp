// Pure painting pieces of the view kit: blur, box decorations, shadows, text lines, colours.
#include "platform/ui/box_decoration.h"
#include "platform/ui/brightness.h"
#include "platform/ui/gaussian_blur.h"
#include "platform/ui/text_line.h"
#include "platform/system/folders.h"
#include "support/temp_dir.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <utility>

using namespace plenora::platform::ui;

namespace {

// Premultiplied ARGB filled with one colour, transparent by default, so any pixel that is never
// painted reads as 0 in every channel.
QImage canvas(int w, int h, QColor fill = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

}  // namespace

TEST(GaussianBlur, BoxWidthsAddUpToTheVarianceOfSigma)
{
    // A box of odd width w has variance (w² − 1) / 12, and three passes add their variances. For
    // example, widths 5, 5 and 7 would give 2 + 2 + 4 = 8, and the square root 2.83 lies within
    // 0.35 of a sigma of 3.
    for (double sigma : {1.0, 3.0, 4.5, 12.0}) {
        int sizes[3];
        boxSizesForSigma(sigma, sizes);
        double variance = 0;
        for (int w : sizes) {
            EXPECT_EQ(w % 2, 1) << "box widths are odd";
            variance += (w * w - 1) / 12.0;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.35) << "sigma " << sigma;
    }
}

TEST(GaussianBlur, FlatStaysFlatAndAnEdgeSpreadsLikeAGaussian)
{
    // A flat colour must come back unchanged even at the corners, which only holds if samples past
    // the edge repeat the edge pixel.
    QImage flat = canvas(40, 30, QColor(120, 60, 200));
    const QImage flatBlurred = gaussianBlur(flat, 6);
    for (QPoint p : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 15)}) {
        EXPECT_EQ(flatBlurred.pixel(p), flat.pixel(p)) << "edges repeat, so nothing darkens at the border";
    }

    // Black on the left half, white on the right; sigma 4.
    QImage edge = canvas(120, 8, Qt::white);
    {
        QPainter p(&edge);
        p.fillRect(0, 0, 60, 8, Qt::black);
    }
    // A blurred step follows the normal cumulative curve: 0.5 at the edge, about 0.84 one sigma
    // into the white side and about 0.16 one sigma into the black side.
    const QImage blurred = gaussianBlur(edge, 4);
    auto level = [&](int x) { return qRed(blurred.pixel(x, 4)) / 255.0; };
    // The edge lies between pixels 59 and 60, so their mean is the level at the edge itself.
    EXPECT_NEAR((level(59) + level(60)) / 2, 0.5, 0.05);
    EXPECT_NEAR(level(60 + 4), 0.84, 0.05) << "one sigma into the white side";
    EXPECT_NEAR(level(59 - 4), 0.16, 0.05) << "one sigma into the black side";
    // The far ends sit 60 pixels from the edge, and the test expects them untouched by the other
    // side.
    EXPECT_DOUBLE_EQ(level(119), 1.0);
    EXPECT_DOUBLE_EQ(level(0), 0.0);
}

// The blur done the plain way: three box passes, each along every row then down every column,
// one pixel at a time with every channel at once, rounding each average to nearest.
QImage plainBoxBlur(const QImage& image, double sigma)
{
    // Works in premultiplied ARGB, the same format gaussianBlur is compared in below.
    QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int sizes[3];
    boxSizesForSigma(sigma, sizes);
    for (int width : sizes) {
        // The reach of an odd box on each side: a width of 5 gives 2, so the window i − 2 .. i + 2
        // holds 5 samples.
        const int r = (width - 1) / 2;
        // Each box width is applied first along every row, then down every column, before the next
        // width.
        for (bool rows : {true, false}) {
            // Writes go to a copy, so every average in a pass reads only the pass's input and
            // never its own output.
            QImage b = a;
            const int lines = rows ? a.height() : a.width();
            const int count = rows ? a.width() : a.height();
            for (int line = 0; line < lines; ++line) {
                const auto at = [&](int i) {
                    // Samples past either end repeat the edge pixel.
                    i = std::clamp(i, 0, count - 1);
                    return rows ? a.pixel(i, line) : a.pixel(line, i);
                };
                for (int i = 0; i < count; ++i) {
                    int sum[4] = {0, 0, 0, 0};
                    for (int k = i - r; k <= i + r; ++k) {
                        const QRgb p = at(k);
                        sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
                    }
                    // Adds half the width before the integer division to round to nearest: with a
                    // width of 5, a sum of 12 gives 14 / 5 = 2 and a sum of 13 gives 15 / 5 = 3.
                    const auto avg = [&](int s) { return (s + width / 2) / width; };
                    // The sums are kept alpha first, while qRgba takes red, green, blue, then
                    // alpha.
                    const QRgb out = qRgba(avg(sum[1]), avg(sum[2]), avg(sum[3]), avg(sum[0]));
                    b.setPixel(rows ? i : line, rows ? line : i, out);
                }
            }
            // The next pass reads this pass's result.
            a = b;
        }
    }
    return a;
}

// gaussianBlur must equal the plain reference in every pixel, including a sigma of 40 on a 61 × 37
// shape and an image one pixel high, where every vertical sample is the row itself repeated.
TEST(GaussianBlur, MatchesThePlainBoxBlurPixelForPixel)
{
    // A shape in black (as shadows are drawn: alpha only), a picture in colour, and sizes
    // smaller than the blur's reach.
    QImage shape = canvas(61, 37);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        // The left edge at 9.5 leaves columns only half covered, so partial alpha is part of what
        // is compared.
        p.fillPath(roundedRectPath(QRectF(9.5, 8, 40, 20), 7), Qt::black);
    }
    QImage picture = canvas(45, 29, QColor(250, 240, 230));
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(5, 3, 20, 11, QColor(30, 120, 200));
        p.setBrush(QColor(200, 40, 90, 160));
        p.drawEllipse(QRectF(18, 9, 22, 17));
    }
    QImage translucent = canvas(23, 19);
    {
        QPainter p(&translucent);
        p.fillRect(4, 4, 9, 6, QColor(10, 200, 60, 90));
    }
    const struct {
        const char* name;
        QImage image;
        double sigma;
    } cases[] = {
        {"shape, small blur", shape, 1.5},         {"shape, shadow blur", shape, 8},
        {"shape, blur past its size", shape, 40}, {"picture", picture, 3},
        {"picture, wide blur", picture, 9},       {"translucent colour", translucent, 2.5},
        {"one pixel high", picture.copy(0, 10, 45, 1), 4},
    };
    for (const auto& c : cases) {
        const QImage expected = plainBoxBlur(c.image, c.sigma);
        const QImage blurred = gaussianBlur(c.image, c.sigma);
        ASSERT_EQ(blurred.size(), expected.size()) << c.name;
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                differing += blurred.pixel(x, y) != expected.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << c.name;
    }
}

// The radius is capped at half the shorter side and used on both axes, so 80 × 32 with 24 gives
// 16, 10 × 40 gives 5, and a negative radius gives 0.
TEST(BoxDecoration, RadiusShrinksEvenlyToFitTheBox)
{
    struct Case {
        QRectF box;
        double radius;
        double fitted;
    } cases[] = {
        {QRectF(0, 0, 80, 32), 24, 16},   // a pill, not elliptical corners
        {QRectF(0, 0, 100, 100), 20, 20},
        {QRectF(0, 0, 10, 40), 24, 5},
        {QRectF(0, 0, 50, 50), -3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(fittedRadius(c.box, c.radius), c.fitted);
    }
}

// A 2 px border drawn inside the box edge at x 10 covers columns 10 and 11; the fill starts at 12,
// and column 9 stays transparent.
TEST(BoxDecoration, BorderLiesInsideTheBoxOverTheFill)
{
    QImage image = canvas(60, 60);
    BoxDecoration d;
    d.color = Qt::white;
    d.borderColor = Qt::red;
    d.borderWidth = 2;
    {
        QPainter p(&image);
        paintBoxDecoration(p, QRectF(10, 10, 40, 40), d);
    }
    EXPECT_EQ(image.pixel(9, 30), qRgba(0, 0, 0, 0)) << "nothing outside the box";
    EXPECT_EQ(image.pixel(10, 30), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(11, 30), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(12, 30), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(30, 30), qRgb(255, 255, 255));
}

TEST(BoxDecoration, EachBoxGetsTheBorderOfItsOwnWidthPlaceAndRadiusWhenPaintedOneAfterAnother)
{
    // Painted in this order, the same boxes again at the end: boxes that differ in one thing only.
    const struct {
        QRectF box;
        double radius;
        double width;
    } cases[] = {{QRectF(10, 10, 40, 40), 0, 2}, {QRectF(10, 10, 40, 40), 0, 5}, {QRectF(14, 10, 40, 40), 0, 2},
                 {QRectF(10, 10, 40, 40), 12, 2}, {QRectF(10, 10, 40, 30), 0, 2}, {QRectF(10, 10, 40, 40), 0, 2},
                 {QRectF(10, 10, 40, 40), 0, 5}};
    for (const auto& c : cases) {
        QImage image = canvas(70, 70);
        BoxDecoration d;
        d.color = Qt::white;
        d.borderColor = Qt::red;
        d.borderWidth = c.width;
        d.borderRadius = c.radius;
        {
            QPainter p(&image);
            paintBoxDecoration(p, c.box, d);
        }
        // Every box here has whole-pixel edges, so truncation gives the first border column and
        // row.
        const int left = static_cast<int>(c.box.left());
        const int top = static_cast<int>(c.box.top());
        const int middle = static_cast<int>(c.box.center().y());
        const int width = static_cast<int>(c.width);
        const auto where = [&](int x, int y) {
            return "box at " + std::to_string(left) + "," + std::to_string(top) + " width " + std::to_string(width) +
                   " radius " + std::to_string(c.radius) + ", pixel " + std::to_string(x) + "," + std::to_string(y);
        };
        EXPECT_EQ(image.pixel(left - 1, middle), qRgba(0, 0, 0, 0)) << where(left - 1, middle);
        for (int x = left; x < left + width; ++x) {
            EXPECT_EQ(image.pixel(x, middle), qRgb(255, 0, 0)) << where(x, middle);
        }
        EXPECT_EQ(image.pixel(left + width, middle), qRgb(255, 255, 255)) << where(left + width, middle);
        // QRectF::bottom() is top plus height, so the last row inside the box is one less: 10 + 40
        // − 1 = 49.
        const int bottom = static_cast<int>(c.box.bottom()) - 1;
        const int centre = static_cast<int>(c.box.center().x());
        EXPECT_EQ(image.pixel(centre, bottom), qRgb(255, 0, 0)) << where(centre, bottom);
        // With a width of 2, the border covers rows 49 and 48, so row 47 is the first row of fill.
        EXPECT_EQ(image.pixel(centre, bottom - width), qRgb(255, 255, 255)) << where(centre, bottom - width);
        // A round corner leaves the box's corner pixel out; a square one fills it with border.
        EXPECT_EQ(image.pixel(left, top), c.radius > 0 ? qRgba(0, 0, 0, 0) : qRgb(255, 0, 0)) << where(left, top);
    }
}

TEST(BoxDecoration, ShadowFallsBelowByItsOffset)
{
    QImage image = canvas(100, 120);
    // The shadow is offset 8 down with a blur radius of 24, in black at alpha 200.
    BoxShadow s{QPointF(0, 8), 24, 0, QColor(0, 0, 0, 200)};
    {
        QPainter p(&image);
        paintShadow(p, QRectF(30, 30, 40, 40), 16, s);
    }
    const int below = qAlpha(image.pixel(50, 70 + 8));
    const int above = qAlpha(image.pixel(50, 30 - 8));
    EXPECT_GT(below, 0);
    // Rows 8 below the bottom and 8 above the top are the same distance from the box, so the
    // difference comes from the downward offset alone.
    EXPECT_GT(below, above + 20) << "offset (0, 8) moves the shadow down";
    EXPECT_GT(qAlpha(image.pixel(50, 50)), below) << "densest under the box";
}

// The shadow as a blur of the whole shape: what paintShadow must draw, pixel for pixel, however
// it gets there.
static QImage shadowByWholeBlur(QSize canvasSize, qreal dpr, const QRectF& box, double radius, const BoxShadow& s)
{
    // The shadow's own blur sigma, used both for the blur and for the space around the shape.
    const double sigma = s.sigma();
    // Three sigmas on each side leave room for the blur's tails; a sigma of 12 gives a margin of
    // 36.
    const double margin = std::ceil(sigma * 3);
    // The mask size in device pixels, rounded up so the shape and its margin always fit.
    const QSize px(static_cast<int>(std::ceil((box.width() + 2 * margin) * dpr)),
                   static_cast<int>(std::ceil((box.height() + 2 * margin) * dpr)));
    QImage mask(px, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        // The shape is drawn in logical units and blurred with sigma × dpr, so the blur reaches
        // the same logical distance at any resolution.
        p.scale(dpr, dpr);
        p.fillPath(roundedRectPath(QRectF(QPointF(margin, margin), box.size()), radius), Qt::black);
    }
    QImage blurred = gaussianBlur(mask, sigma * dpr);
    // With the ratio set, drawImage places the blurred mask at its logical size.
    blurred.setDevicePixelRatio(dpr);
    QImage tinted(blurred.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(dpr);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, blurred);
        // SourceIn keeps the blurred alpha as coverage and paints the shadow colour through it, so
        // the colour's own alpha multiplies the mask's.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), s.color);
    }
    QImage out = canvas(canvasSize.width(), canvasSize.height(), Qt::white);
    out.setDevicePixelRatio(dpr);
    {
        QPainter p(&out);
        // The margin is subtracted so the shape inside the mask lands on the box, moved by the
        // shadow's offset.
        p.drawImage(box.topLeft() + s.offset - QPointF(margin, margin), tinted);
    }
    return out;
}

// Whatever paintShadow does for a given size, radius, sub-pixel position or dpr, its pixels must
// equal a blur of the whole shape.
TEST(BoxDecoration, ShadowsOfEveryShapeAndResolutionMatchABlurOfTheWholeShape)
{
    struct Case {
        QRectF box;
        double radius;
        qreal dpr;
    };
    const Case cases[] = {
        {{50, 50, 40, 40}, 16, 1},         // too small to shorten
        {{50, 50, 300, 80}, 16, 1},        // long and low
        {{50, 50, 120, 400}, 24, 1},       // tall
        {{50, 50, 700, 260}, 16, 2},       // a card on a double-density screen
        {{50, 50, 500, 60}, 200, 1},       // a pill: the radius is half the height
        {{50, 50, 420, 90}, 0, 1},         // square corners
        {{50.5, 49.25, 333.5, 97.25}, 16, 1},  // off the pixel grid
        {{50, 50, 400, 150}, 16, 1.25},    // fractional resolutions
        {{50, 50, 400, 150}, 12, 1.5},
    };
    for (const BoxShadow& s : {BoxShadow{QPointF(0, 8), 24, 0, QColor(40, 30, 60, 20)},
                               BoxShadow{QPointF(2, 4), 10, 0, QColor(0, 0, 0, 64)}}) {
        for (const Case& c : cases) {
            // The painter is translated by the shift before paintShadow, so the reference uses the
            // translated box.
            for (const QPoint shift : {QPoint(0, 0), QPoint(7, 3)}) {  // also as a widget inside its window
                const QRectF box = c.box.translated(shift);
                // The canvas extends 100 logical pixels past the box on the right and below.
                const QSize logical(static_cast<int>(box.right() + 100), static_cast<int>(box.bottom() + 100));
                // The canvas in device pixels: the 700 × 260 card at 50 gives 850 × 410 logical,
                // so 1700 × 820 at dpr 2.
                const QSize px = (QSizeF(logical) * c.dpr).toSize();
                QImage drawn = canvas(px.width(), px.height(), Qt::white);
                drawn.setDevicePixelRatio(c.dpr);
                {
                    QPainter p(&drawn);
                    p.translate(shift);
                    paintShadow(p, c.box, c.radius, s);
                }
                const QImage expected = shadowByWholeBlur(px, c.dpr, box, c.radius, s);
                int differing = 0;
                for (int y = 0; y < px.height(); ++y) {
                    for (int x = 0; x < px.width(); ++x) {
                        differing += drawn.pixel(x, y) != expected.pixel(x, y);
                    }
                }
                EXPECT_EQ(differing, 0) << c.box.width() << "x" << c.box.height() << " r" << c.radius << " dpr "
                                        << c.dpr << " blur " << s.blurRadius << " shifted " << shift.x();
            }
        }
    }
}

namespace {

// A box that clips what it paints to its own rounded shape, painting its shadow through that
// clip either the plain way or through paintShadowThrough.
class ClippedShadowBox : public QWidget {
public:
    // Stores the box, its radius, the clip and the shadow; through picks paintShadowThrough over a
    // plain paintShadow under the clip.
    ClippedShadowBox(QRectF box, double radius, QPainterPath clip, BoxShadow shadow, bool through)
        : box_(box), radius_(radius), clip_(std::move(clip)), shadow_(shadow), through_(through)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Something to blend onto: a gradient as a card's backdrop would be.
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(250, 240, 230));
        g.setColorAt(1, QColor(40, 30, 80, 200));
        p.fillRect(rect(), g);
        p.setRenderHint(QPainter::Antialiasing);
        // The clip is on the painter before the shadow, so the plain path is clipped by the
        // painter itself.
        p.setClipPath(clip_);
        if (through_) {
            paintShadowThrough(p, box_, radius_, shadow_, clip_);
        } else {
            paintShadow(p, box_, radius_, shadow_);
        }
        // A translucent square painted after the shadow: if the shadow call left the painter's
        // clip changed, these pixels would differ.
        p.fillRect(QRectF(box_.center(), QSizeF(10, 10)), QColor(255, 0, 0, 90));  // the clip is back on
    }

private:
    QRectF box_;
    double radius_;
    QPainterPath clip_;
    BoxShadow shadow_;
    bool through_;
};

// The widget rendered as a frame is: into an image, a band of rows at a time.
QImage renderedInBands(QWidget& w, int bandHeight, QPoint at)
{
    // A white canvas 5 pixels larger than the widget placed at the offset.
    QImage image = canvas(w.width() + at.x() + 5, w.height() + at.y() + 5, Qt::white);
    // Renders one band of rows per call, limited by a region; the last band takes what is left: a
    // height of 80 in bands of 37 gives 37, 37 and 6.
    for (int top = 0; top < w.height(); top += bandHeight) {
        w.render(&image, at + QPoint(0, top), QRegion(0, top, w.width(), std::min(bandHeight, w.height() - top)));
    }
    return image;
}

}  // namespace

// paintShadowThrough given the clip must give the same pixels as paintShadow drawn under that
// clip, for every band height and offset.
TEST(BoxDecoration, ShadowThroughAClipIsTheShadowPaintedThroughIt)
{
    struct Case {
        QRectF box;
        double radius;
        bool ownShape;  // clipped to the box's own shape, else to an ellipse across it
    };
    const Case cases[] = {
        {{0, 0, 300, 80}, 16, true},     // a card clipped to itself
        {{0, 0, 578, 134}, 16, true},
        {{0, 0, 40, 40}, 16, true},      // too small to shorten
        {{0, 0, 120, 400}, 200, true},   // a pill
        {{0, 0, 420, 90}, 0, true},      // square corners
        {{0, 0, 260, 180}, 24, false},   // another shape
    };
    for (const BoxShadow& s : {BoxShadow{QPointF(0, 8), 24, 0, QColor(40, 30, 60, 20)},
                               BoxShadow{QPointF(0, 8), 24, 0, QColor(0, 0, 0, 64)},
                               BoxShadow{QPointF(-3, 5), 10, 2, QColor(90, 20, 20, 128)}}) {
        for (const Case& c : cases) {
            // Either the box's own rounded shape or an ellipse wider than the box: adjusted(−20,
            // 10, 30, −5) extends it 20 left and 30 right and pulls it in 10 at the top and 5 at
            // the bottom.
            const QPainterPath clip = c.ownShape ? roundedRectPath(c.box, c.radius) : [&] {
                QPainterPath ellipse;
                ellipse.addEllipse(c.box.adjusted(-20, 10, 30, -5));
                return ellipse;
            }();
            ClippedShadowBox plain(c.box, c.radius, clip, s, false);
            ClippedShadowBox through(c.box, c.radius, clip, s, true);
            for (QWidget* w : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&through)}) {
                w->resize(c.box.size().toSize());
            }
            // Bands of 1000 cover each widget in one render; 64 and 37 split it into several.
            for (const int band : {1000, 64, 37}) {
                for (const QPoint at : {QPoint(0, 0), QPoint(13, 6)}) {
                    const QImage expected = renderedInBands(plain, band, at);
                    const QImage drawn = renderedInBands(through, band, at);
                    int differing = 0;
                    for (int y = 0; y < expected.height(); ++y) {
                        for (int x = 0; x < expected.width(); ++x) {
                            differing += drawn.pixel(x, y) != expected.pixel(x, y);
                        }
                    }
                    EXPECT_EQ(differing, 0) << c.box.width() << "x" << c.box.height() << " r" << c.radius
                                            << (c.ownShape ? " own shape" : " ellipse") << " band " << band
                                            << " at " << at.x() << " colour alpha " << s.color.alpha();
                }
            }
        }
    }
}

// keptGaussianBlur keeps each blur in a file under the cache's blurs folder; this test checks that
// a later call reads that file.
TEST(GaussianBlur, AKeptBlurIsTheBlurAndIsReadBackFromItsFileAtTheNextCall)
{
    plenora::test::TempDir cache;
    ASSERT_TRUE(cache.isValid());
    // The cache folder points into a temporary directory until it is reset at the end.
    plenora::platform::Folders::setCacheForTesting(cache.path());
    const QDir kept(QDir(cache.path()).filePath(QStringLiteral("blurs")));
    QImage picture = canvas(90, 50, Qt::transparent);
    {
        QPainter p(&picture);
        p.fillRect(10, 10, 40, 20, QColor(200, 40, 90));
        p.fillRect(60, 5, 20, 40, QColor(0, 0, 0, 120));
    }
    struct Case {
        QImage image;
        double sigma;
        QString name;
    };
    const Case cases[] = {
        {picture, 3, {}},                          // named from its pixels
        {picture, 4.5, {}},                        // another sigma, another file
        {picture.copy(0, 0, 60, 50), 3, {}},       // other pixels, another file
        {picture, 3, QStringLiteral("a shape")},   // named by the caller
    };
    int files = 0;
    for (const Case& c : cases) {
        const QImage expected = gaussianBlur(c.image, c.sigma);
        // Comparing the listing before and after the call finds the file this call wrote.
        const QStringList before = kept.entryList(QDir::Files);
        EXPECT_EQ(keptGaussianBlur(c.image, c.sigma, c.name), expected) << c.sigma << " " << c.name.toStdString();
        QStringList written = kept.entryList(QDir::Files);
        for (const QString& f : before) {
            written.removeAll(f);
        }
        ASSERT_EQ(written.size(), 1) << "each blur has a file of its own";
        ++files;
        EXPECT_EQ(keptGaussianBlur(c.image, c.sigma, c.name), expected) << "read back";
        // The next call reads the file: what it holds is what comes back.
        QFile file(kept.filePath(written.first()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Overwrites the last four bytes and keeps the size, so a different result on the next
        // call shows it came from the file.
        bytes.replace(bytes.size() - 4, 4, QByteArray("\x11\x22\x33\x44", 4));
        file.seek(0);
        file.write(bytes);
        file.close();
        EXPECT_NE(keptGaussianBlur(c.image, c.sigma, c.name), expected) << "the file is what is read";
        // A file of another size is not a blur of this picture: it is made again.
        ASSERT_TRUE(file.resize(bytes.size() - 4));
        EXPECT_EQ(keptGaussianBlur(c.image, c.sigma, c.name), expected);
        ASSERT_TRUE(file.remove());
        EXPECT_EQ(keptGaussianBlur(c.image, c.sigma, c.name), expected);
        EXPECT_EQ(kept.entryList(QDir::Files).size(), files) << "and kept again";
    }
    // A full folder takes no more files; the blur is still made.
    for (int i = files; i < kMaxKeptBlurs; ++i) {
        QFile filler(kept.filePath(QStringLiteral("filler-%1.blur").arg(i)));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(keptGaussianBlur(picture, 7), gaussianBlur(picture, 7));
    EXPECT_EQ(kept.entryList(QDir::Files).size(), kMaxKeptBlurs);
    plenora::platform::Folders::setCacheForTesting({});
}

TEST(GaussianBlur, ANamedPictureIsDrawnOnlyWhenItsBlurIsNotKept)
{
    plenora::test::TempDir cache;
    ASSERT_TRUE(cache.isValid());
    plenora::platform::Folders::setCacheForTesting(cache.path());
    const QDir kept(QDir(cache.path()).filePath(QStringLiteral("blurs")));
    QImage picture = canvas(70, 40, Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRectPath(QRectF(12, 8, 46, 24), 9), Qt::black);
    }
    const QString name = QStringLiteral("a rounded shape");
    int drawn = 0;
    const auto draw = [&] {
        ++drawn;
        return picture;
    };
    const QImage expected = gaussianBlur(picture, 5);
    // This form takes the size, the sigma, the name and a drawing function, and calls the function
    // only when no file holds the blur.
    EXPECT_EQ(keptGaussianBlur(picture.size(), 5, name, draw), expected);
    EXPECT_EQ(drawn, 1) << "nothing kept yet: drawn, blurred and kept";
    EXPECT_EQ(keptGaussianBlur(picture.size(), 5, name, draw), expected);
    EXPECT_EQ(drawn, 1) << "read back without drawing";
    // The picture form with the same name is expected to give the same result as the kept file.
    EXPECT_EQ(keptGaussianBlur(picture, 5, name), expected) << "the same file as the picture named so";
    // Another size or sigma under the same name is another blur: drawn again.
    EXPECT_EQ(keptGaussianBlur(picture.size(), 6, name, draw), gaussianBlur(picture, 6));
    EXPECT_EQ(drawn, 2);
    // Removing every file makes the next call draw, blur and keep again.
    for (const QString& f : kept.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::remove(kept.filePath(f)));
    }
    EXPECT_EQ(keptGaussianBlur(picture.size(), 5, name, draw), expected);
    EXPECT_EQ(drawn, 3) << "a removed file is made again";
    plenora::platform::Folders::setCacheForTesting({});
}

TEST(BoxDecoration, AKeptBorderRingIsReadBackAndFillsTheSamePixels)
{
#if defined(_WIN32)
    // The Windows build ends a painting thread of its own with a crash in the thread's own
    // memory cache (the program paints on its UI thread only).
    GTEST_SKIP() << "painting on a thread of its own";
#endif
    plenora::test::TempDir cache;
    ASSERT_TRUE(cache.isValid());
    plenora::platform::Folders::setCacheForTesting(cache.path());
    const QDir kept(QDir(cache.path()).filePath(QStringLiteral("rings")));
    BoxDecoration d;
    d.color = QColor(255, 255, 255, 90);
    d.borderColor = QColor(120, 60, 200, 160);
    d.borderWidth = 1.5;
    d.borderRadius = 14;
    // A 1.5 px border and a box off the pixel grid, so the ring's edges are antialiased.
    const QRectF box(0.5, 2, 173, 61);
    // Rings worked out are kept in memory by each thread: a thread of its own paints as a start does.
    const auto paintedByANewThread = [&] {
        QImage image = canvas(180, 70, QColor(240, 236, 230));
        // The thread paints into the image captured by reference, and join finishes the paint
        // before the image is returned.
        std::thread([&] {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            paintBoxFillAndBorder(p, box, d);
        }).join();
        return image;
    };
    const QImage expected = paintedByANewThread();
    const QStringList files = kept.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << "the ring is kept";
    EXPECT_EQ(paintedByANewThread(), expected) << "read back: the same pixels";
    QFile file(kept.filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const auto rewrite = [&](const QByteArray& content) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
    };
    // The ring of a box half as wide, in this box's file: it is what is filled.
    {
        // A ring inset by the border width: 2 = 0.5 + 1.5, 3.5 = 2 + 1.5, 83 = 86 − 3, 58 = 61 −
        // 3, and the inner radius 12.5 = 14 − 1.5.
        QPainterPath other = roundedRectPath(QRectF(0.5, 2, 86, 61), 14)
                                 .subtracted(roundedRectPath(QRectF(2, 3.5, 83, 58), 12.5));
        // Keeps the first 8 bytes of the file and writes the other ring after them with
        // QDataStream at the Qt 6.0 stream version.
        QByteArray content = bytes.left(8);
        QDataStream stream(&content, QIODevice::Append);
        stream.setVersion(QDataStream::Qt_6_0);
        stream << other;
        rewrite(content);
    }
    EXPECT_NE(paintedByANewThread(), expected) << "the file is what is read";
    // A file cut short by 3 bytes, plain text and an empty file are each rejected, and the ring is
    // worked out again with the same pixels.
    for (const QByteArray& broken : {bytes.left(bytes.size() - 3), QByteArray("not a ring"), QByteArray()}) {
        rewrite(broken);
        EXPECT_EQ(paintedByANewThread(), expected) << "a broken file is worked out again";
    }
    plenora::platform::Folders::setCacheForTesting({});
}

TEST(BoxDecoration, GradientRunsFromTopLeftToBottomRight)
{
    QImage image = canvas(100, 100);
    BoxDecoration d;
    // The test expects points from (−1, −1) to (1, 1) to span the box from its top-left to its
    // bottom-right corner.
    d.gradient = LinearGradientSpec{QPointF(-1, -1), QPointF(1, 1), {{0.0, Qt::black}, {1.0, Qt::white}}};
    {
        QPainter p(&image);
        paintBoxDecoration(p, QRectF(0, 0, 100, 100), d);
    }
    EXPECT_LT(qRed(image.pixel(1, 1)), 10);
    EXPECT_GT(qRed(image.pixel(98, 98)), 245);
    // The other two corners lie on the line through the centre across the gradient, so they come
    // out half-way, near 128.
    EXPECT_NEAR(qRed(image.pixel(99, 0)), 128, 8) << "the other corners lie half-way";
}

TEST(Colours, AlphaIsRoundedHalvesUpAndBlendsArePerChannel)
{
    struct Case {
        double a;
        int alpha;
    } cases[] = {{0.0, 0}, {0.5, 128}, {0.3, 77}, {1.0, 255}, {1.7, 255}, {-0.2, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(alpha8(c.a), c.alpha) << c.a;
        EXPECT_EQ(withAlpha(QColor(10, 20, 30), c.a).alpha(), c.alpha);
        EXPECT_EQ(withAlpha(QColor(10, 20, 30), c.a).red(), 10);
    }
    // A quarter of the way per channel: red 0 → 100 gives 25, green 100 → 0 gives 75, blue stays
    // 200, and alpha 0 → 255 gives 63.75, rounded to 64.
    EXPECT_EQ(lerpColor(QColor(0, 100, 200, 0), QColor(100, 0, 200, 255), 0.25), QColor(25, 75, 200, 64));
}

TEST(Brightness, ComesFromTheWindowColourOfThePalette)
{
    // Only the Window role is set, near white in one palette and near black in the other.
    QPalette light;
    light.setColor(QPalette::Window, QColor(250, 247, 242));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 27, 36));
    EXPECT_EQ(brightnessOf(light), Brightness::light);
    EXPECT_EQ(brightnessOf(dark), Brightness::dark);
}

TEST(TextLine, LineHeightScalesTheBoxAndKeepsTheBaselineInProportion)
{
    TextStyle s;
    s.family = QStringLiteral("Plus Jakarta Sans");
    s.size = 20;
    const TextLineBox natural = measureTextLine(QStringLiteral("Hola"), s);
    s.height = 1.5;
    const TextLineBox tall = measureTextLine(QStringLiteral("Hola"), s);
    // A line height of 1.5 at size 20 gives a box of 30, and the baseline keeps its share of the
    // height; the width does not depend on the line height.
    EXPECT_DOUBLE_EQ(tall.height, 30);
    EXPECT_NEAR(tall.baseline / tall.height, natural.baseline / natural.height, 1e-9);
    EXPECT_DOUBLE_EQ(tall.width, natural.width);
    EXPECT_GT(natural.width, 0);
}
