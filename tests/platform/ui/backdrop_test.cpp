// The backdrop blur: what lies behind a widget, blurred, and kept while nothing moves.
#include "platform/ui/backdrop_blur.h"
#include "platform/ui/backdrop_filter.h"
#include "support/await.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace plenora::platform::ui;

namespace {

// A child that paints its whole rect in one solid colour.
class Fill : public QWidget {
public:
    Fill(QColor c, QWidget* parent) : QWidget(parent), colour(c) {}
    QColor colour;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

// A glass-like widget that paints its backdrop blurred, and counts its paints.
class Frosted : public QWidget {
public:
    explicit Frosted(QWidget* parent) : QWidget(parent), blur(4) {}
    BackdropBlur blur;
    // The number of paints, so the cache test can wait for the first one.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter p(this);
        QPainterPath all;
        all.addRect(QRectF(rect()));
        // The path covers the whole widget, so the blurred backdrop fills all of it.
        blur.paint(p, this, all);
    }
};

// A window: grey background, a red block below the target, the target, a green block above it.
struct Scene {
    QWidget window;
    Fill* base;
    Fill* red;
    Frosted* target;
    Fill* blueChild;
    Fill* green;

    // In the window's coordinates, red covers 20–80 × 20–80, the target 40–140 × 30–90 and green
    // 120–160 × 30–70. Target point (10, 10) is window (50, 40), inside red. Target point (60, 40)
    // is window (100, 70), only the grey base. Target point (90, 10) is window (130, 40), inside
    // green, which lies above the target and so must not show.
    Scene()
    {
        window.resize(200, 120);
        base = new Fill(QColor(128, 128, 128), &window);
        base->setGeometry(0, 0, 200, 120);
        red = new Fill(Qt::red, base);
        red->setGeometry(20, 20, 60, 60);
        target = new Frosted(base);
        target->setGeometry(40, 30, 100, 60);
        // The blue child covers the whole target, so any blue pixel in the render would mean the
        // target's children were drawn.
        blueChild = new Fill(Qt::blue, target);
        blueChild->setGeometry(0, 0, 100, 60);
        green = new Fill(Qt::green, base);
        green->setGeometry(120, 30, 40, 40);  // created after the target: lies above it
        window.show();
    }
};

}  // namespace

TEST(BackdropBlur, RendersOnlyWhatLiesBelowTheWidget)
{
    Scene s;
    QRect actual;
    // At scale 1.0, the 100 × 60 rect gives a 100 × 60 image.
    const QImage behind = renderBehind(s.target, s.target->rect(), 1.0, &actual);
    ASSERT_EQ(behind.size(), QSize(100, 60));
    EXPECT_EQ(actual, s.target->rect());
    EXPECT_EQ(behind.pixel(10, 10), qRgb(255, 0, 0)) << "the sibling below";
    EXPECT_EQ(behind.pixel(60, 40), qRgb(128, 128, 128)) << "the parent's own painting";
    EXPECT_EQ(behind.pixel(90, 10), qRgb(128, 128, 128)) << "not the sibling above";
    for (int x = 0; x < behind.width(); x += 7) {
        EXPECT_NE(behind.pixel(x, 30), qRgb(0, 0, 255)) << "not the widget's own children";
    }
}

TEST(BackdropBlur, AMarginBeyondTheWindowIsClippedToIt)
{
    Scene s;
    QRect actual;
    // The rect asked for is cut to the window, (-40, -30, 200, 120) in the target's coordinates.
    // The image stays the target's 100 × 60.
    const QImage behind = renderBehind(s.target, QRect(-100, -100, 400, 300), 0.5, &actual);
    EXPECT_EQ(actual, QRect(-40, -30, 200, 120)) << "the window's area in the widget's coordinates";
    EXPECT_EQ(behind.size(), QSize(100, 60));
}

TEST(BackdropBlur, KeepsItsImageUntilTheWidgetMoves)
{
    Scene s;
    // The first paint renders the backdrop once.
    ASSERT_TRUE(plenora::test::waitUntil([&] { return s.target->paints > 0; }));
    const int first = s.target->blur.renders();
    EXPECT_EQ(first, 1);
    // Repaints while nothing has moved, including a child's repaint, reuse the kept image.
    s.target->repaint();
    s.blueChild->repaint();  // typing in a field on the card
    EXPECT_EQ(s.target->blur.renders(), first);
    // A move changes what lies behind, so the next paint renders again. invalidate() forces a
    // render the same way.
    s.target->move(44, 34);  // scrolling
    s.target->repaint();
    EXPECT_EQ(s.target->blur.renders(), first + 1);
    s.target->blur.invalidate();
    s.target->repaint();
    EXPECT_EQ(s.target->blur.renders(), first + 2);
}

TEST(BackdropBlur, TheFilterShowsTheBackdropBlurred)
{
    QWidget window;
    window.resize(200, 100);
    auto* left = new Fill(Qt::black, &window);
    left->setGeometry(0, 0, 100, 100);
    auto* right = new Fill(Qt::white, &window);
    right->setGeometry(100, 0, 100, 100);
    auto* filter = new BackdropFilter(nullptr, 0, 12, &window);
    // The filter spans x 40–160, across the black and white edge at x 100.
    filter->setGeometry(40, 20, 120, 60);
    window.show();
    const QImage shot = window.grab().toImage();
    // The black/white edge at x 100 lies inside the filter, so the blur mixes the two sides there.
    const int atEdge = qRed(shot.pixel(100, 50));
    EXPECT_GT(atEdge, 60);
    EXPECT_LT(atEdge, 195) << "the sharp edge comes out as a soft grey";
    EXPECT_EQ(qRed(shot.pixel(20, 50)), 0) << "outside the filter nothing changes";
    // The blur brightens toward the white side, so a pixel right of the edge is lighter than one
    // left of it.
    EXPECT_GT(qRed(shot.pixel(110, 50)), qRed(shot.pixel(90, 50)));
}
