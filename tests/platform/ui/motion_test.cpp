// Transitions, easing, entrances, the wait for the first frame and the flow layout.
#include "platform/ui/easing.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/first_frame.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/value_transition.h"
#include "support/await.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace plenora::platform::ui;
using plenora::test::waitUntil;

TEST(Easing, EaseOutStartsFastAndEndsAtOne)
{
    // At a quarter of the time, a linear curve would be at 0.25, so a value above 0.35 shows the
    // curve is ahead early; the ends must be exactly 0 and, within 1e-9, 1.
    const QEasingCurve c = easeOut();
    EXPECT_DOUBLE_EQ(c.valueForProgress(0), 0);
    EXPECT_NEAR(c.valueForProgress(1), 1, 1e-9);
    EXPECT_GT(c.valueForProgress(0.25), 0.35) << "ahead of linear early on";
    double last = 0;
    // Samples in steps of 0.05, each compared with the one before, so any dip between neighbouring
    // samples fails; t builds up floating error, so the last sample may fall just short of 1.
    for (double t = 0.05; t <= 1.0; t += 0.05) {
        EXPECT_GE(c.valueForProgress(t), last);
        last = c.valueForProgress(t);
    }
}

TEST(ValueTransition, ANewTargetContinuesFromTheValueReached)
{
    // Starts at 0 with a 200 ms move and no parent; the two waits below need a running event loop
    // to advance it.
    ValueTransition v(0, nullptr, std::chrono::milliseconds(200));
    int finished = 0;
    QObject::connect(&v, &ValueTransition::finished, [&] { ++finished; });
    v.animateTo(1);
    // waitUntil polls until the condition holds or it gives up, so a value above 0.2 means the
    // first move is partway along.
    ASSERT_TRUE(waitUntil([&] { return v.value() > 0.2; }));
    ASSERT_TRUE(v.isRunning());
    const double reached = v.value();
    // Retargeting mid-move: the new move must start from the value reached, so the value never
    // drops back toward 0 on its way to 0.5.
    v.animateTo(0.5);
    EXPECT_DOUBLE_EQ(v.startValue(), reached);
    EXPECT_GE(v.value(), reached - 1e-9) << "no jump back to the start";
    ASSERT_TRUE(waitUntil([&] { return !v.isRunning(); }));
    EXPECT_DOUBLE_EQ(v.value(), 0.5);
    // Only one finished signal: the move toward 1, cut off by animateTo(0.5), reports no end of
    // its own.
    EXPECT_EQ(finished, 1) << "the interrupted move does not report an end";

    // setValue jumps straight to the value and leaves the transition stopped.
    v.setValue(3);
    EXPECT_DOUBLE_EQ(v.value(), 3);
    EXPECT_FALSE(v.isRunning());
}

TEST(ColorTransition, BlendsEveryChannelTowardTheTarget)
{
    // Transparent black toward (200, 100, 50, 255) over 150 ms, so every channel moves by a
    // different amount.
    ColorTransition c(QColor(0, 0, 0, 0), nullptr, std::chrono::milliseconds(150));
    c.animateTo(QColor(200, 100, 50, 255));
    bool sawBetween = false;
    ASSERT_TRUE(waitUntil([&] {
        const QColor v = c.value();
        // Only frames strictly between the ends are checked. Green's target is half of red's and
        // alpha's is 255/200 of it, so a red of 100 should come with a green near 50 and an alpha
        // near 127.
        if (v.red() > 0 && v.red() < 200) {
            sawBetween = true;
            EXPECT_NEAR(v.green() * 2, v.red(), 2);
            EXPECT_NEAR(v.alpha(), v.red() * 255 / 200, 3);
        }
        // Polling stops once the move ends; sawBetween makes sure at least one in-between frame
        // was actually checked.
        return !c.isRunning();
    }));
    EXPECT_TRUE(sawBetween);
    EXPECT_EQ(c.value(), QColor(200, 100, 50, 255));
}

TEST(EntranceEffect, PlaysOnceWhenFirstShown)
{
    QWidget window;
    window.resize(200, 100);
    auto* title = new QLabel(QStringLiteral("Hola"), &window);
    // The effect is attached to the label but does nothing until the label is shown.
    EntranceEffect* effect = EntranceEffect::install(title);
    int starts = 0;
    QObject::connect(effect, &EntranceEffect::started, [&] { ++starts; });
    EXPECT_FALSE(effect->hasStarted()) << "waits until it is shown";
    window.show();
    // Showing the window shows the label, and the effect starts straight away, before any wait.
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(waitUntil([&] { return title->graphicsEffect() == nullptr; })) << "takes itself off at the end";
    // Hiding and showing the label alone, then the whole window, must neither restart the effect
    // nor attach it again.
    title->hide();
    title->show();
    window.hide();
    window.show();
    EXPECT_EQ(title->graphicsEffect(), nullptr);
    EXPECT_EQ(starts, 1);
}

TEST(EntranceEffect, FadesInAndSlidesUpFromATenth)
{
    struct Case {
        double t, opacity, offset;
    } cases[] = {{0, 0, 4}, {0.5, 0.5, 2}, {1, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(EntranceEffect::opacityAt(c.t), c.opacity);
        EXPECT_DOUBLE_EQ(EntranceEffect::offsetAt(c.t, 40, 0.1), c.offset);
    }
}

TEST(EntranceEffect, StaggeredRowsStartOneAfterAnother)
{
    QWidget window;
    QList<QWidget*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.append(new QLabel(QString::number(i), &window));
    }
    // Each row gets its own effect, each one started 60 ms after the one before.
    staggerFadeIn(rows, std::chrono::milliseconds(60));
    window.show();
    // The last row is still waiting its turn once the first has begun to appear.
    auto* first = static_cast<EntranceEffect*>(rows[0]->graphicsEffect());
    auto* last = static_cast<EntranceEffect*>(rows[2]->graphicsEffect());
    ASSERT_TRUE(first && last);
    ASSERT_TRUE(waitUntil([&] { return first->progress() > 0; }));
    // The last row starts 120 ms after the first, so it is still behind once the first has moved.
    EXPECT_LT(last->progress(), first->progress());
    // The last row's effect taking itself off means the whole stagger has run.
    ASSERT_TRUE(waitUntil([&] { return rows[2]->graphicsEffect() == nullptr; }));
}

TEST(FirstFrame, WorkWaitsForThePaintOfAShownWindowAndRunsInItsOrder)
{
    QStringList ran;
    QObject keep;
    // Before watch() no frame is awaited, so the work runs synchronously.
    FirstFrame::after(&keep, [&] { ran << QStringLiteral("at once"); });
    EXPECT_EQ(ran, QStringList{QStringLiteral("at once")}) << "nothing awaited: no wait";

    FirstFrame::watch();
    ASSERT_TRUE(FirstFrame::awaited());
    auto gone = std::make_unique<QObject>();
    FirstFrame::after(&keep, [&] { ran << QStringLiteral("a"); });
    // This work is tied to an object destroyed before the frame, so it is dropped and never runs.
    FirstFrame::after(gone.get(), [&] { ran << QStringLiteral("gone"); });
    FirstFrame::after(&keep, [&] { ran << QStringLiteral("b"); });
    gone.reset();

    QWidget window;
    window.resize(120, 60);
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&image);  // a hidden window's paint, as the engine's own first frame
    QCoreApplication::processEvents();
    EXPECT_TRUE(FirstFrame::awaited());
    // Still only the first entry: rendering a hidden window into an image does not count as its
    // first frame.
    EXPECT_EQ(ran.size(), 1);

    window.show();
    // Showing the window paints it, which ends the wait and runs the queued work in the order
    // given, a before b, skipping the dropped one.
    ASSERT_TRUE(waitUntil([&] { return !FirstFrame::awaited(); }));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("at once"), QStringLiteral("a"), QStringLiteral("b")}));
    FirstFrame::after(&keep, [&] { ran << QStringLiteral("later"); });
    EXPECT_EQ(ran.size(), 4) << "once the first frame is there, work runs at once";
}

TEST(FlowLayout, PlacesItemsInRowsThatWrap)
{
    struct Case {
        QList<QSize> sizes;
        int width;
        QList<QPoint> at;
        bool centred = false;
        int spacing = 8;
    } cases[] = {
        {{{40, 20}, {40, 20}, {40, 20}}, 100, {{0, 0}, {48, 0}, {0, 28}}},
        {{{40, 20}, {40, 30}, {40, 20}}, 200, {{0, 0}, {48, 0}, {96, 0}}},
        {{{40, 20}, {40, 30}, {40, 20}}, 90, {{0, 0}, {48, 0}, {0, 38}}},  // the taller item sets the row
        {{{150, 20}, {10, 10}}, 100, {{0, 0}, {0, 28}}},                     // too wide: alone, capped
        // Centred: each row on its own, the last shorter one too.
        {{{40, 20}, {40, 20}, {40, 20}}, 100, {{6, 0}, {54, 0}, {30, 28}}, true},
        {{{64, 64}, {64, 64}, {64, 64}, {64, 64}}, 400, {{48, 0}, {128, 0}, {208, 0}, {288, 0}}, true, 16},
    };
    for (const Case& c : cases) {
        // The fourth argument is the gap between rows: each second row's top is the first row's
        // height plus 8. In the centred case, a row of two takes 40 + 8 + 40 = 88 of 100, so it
        // starts at 6, and the lone last row starts at (100 − 40) / 2 = 30. With four 64 px items
        // and a spacing of 16, the row is 304 wide, so it starts at 48. An item of 150 in a width
        // of 100 sits on a row of its own, capped to the width.
        const QList<QRect> rects = FlowLayout::place(c.sizes, c.width, c.spacing, 8, c.centred);
        ASSERT_EQ(rects.size(), c.at.size());
        for (int i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].topLeft(), c.at[i]) << "width " << c.width << " item " << i;
            EXPECT_LE(rects[i].width(), c.width);
        }
    }
}

TEST(FlowLayout, AWidgetRewrapsWhenItsWidthChanges)
{
    QWidget box;
    // The buttons land at x 68 = 60 + 8 and y 28 = 24 + 4, so 8 is the gap between items and 4 the
    // gap between rows.
    auto* flow = new FlowLayout(&box, 8, 4);
    QList<QPushButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QStringLiteral("Etiqueta"), &box);
        b->setFixedSize(60, 24);
        flow->addWidget(b);
        buttons.append(b);
    }
    // 4 × 60 + 3 × 8 = 264 fits in 300, so there is one row; in 130 only two fit (128), so there
    // are two rows: 24 + 4 + 24.
    EXPECT_EQ(flow->heightForWidth(300), 24);
    EXPECT_EQ(flow->heightForWidth(130), 24 + 4 + 24);
    box.resize(130, 60);
    box.show();
    // The layout is applied through the event loop after show, so the test waits until the third
    // button has wrapped.
    ASSERT_TRUE(waitUntil([&] { return buttons[2]->y() > 0; }));
    EXPECT_EQ(buttons[1]->pos(), QPoint(68, 0));
    EXPECT_EQ(buttons[2]->pos(), QPoint(0, 28));
    box.resize(400, 60);
    // At 400 the four buttons fit on one row, so the fourth moves up to y 0 at x 3 × 68 = 204.
    ASSERT_TRUE(waitUntil([&] { return buttons[3]->y() == 0; }));
    EXPECT_EQ(buttons[3]->x(), 3 * 68);
}
