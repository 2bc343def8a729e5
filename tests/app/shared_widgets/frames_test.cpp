// Page frames and cards: the glass card, the heading, the two page frames and their back action,
// the marble and the chip.
#include "core/theme/app_colors.h"
#include "core/theme/app_decorations.h"
#include "core/theme/app_theme.h"
#include "core/theme/themed_label.h"
#include "platform/router/navigator.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/marble_background.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/pop_or_go.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/shell_back_header.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "support/await.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace plenora;
using plenora::test::waitUntil;

namespace {

// Records each call as "pop" or "go <path>" so tests can compare the whole sequence; poppable
// decides canPop.
class FakeNavigator : public platform::Navigator {
public:
    bool poppable = false;
    QStringList calls;
    bool canPop() const override { return poppable; }
    void pop() override { calls << QStringLiteral("pop"); }
    void go(const QString& path) override { calls << QStringLiteral("go ") + path; }
};

// Counts the presses that reach it.
class PressSink : public QWidget {
public:
    int presses = 0;

protected:
    // Accepting the press stops it here. The count is the number of presses that children passed
    // through.
    void mousePressEvent(QMouseEvent* e) override
    {
        ++presses;
        e->accept();
    }
};

// Black and white bars 4 px wide, repeating every 8 px, give high contrast. Blur then shows up as
// lost contrast.
class Stripes : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int x = 0; x < width(); x += 8) {
            p.fillRect(x, 0, 4, height(), Qt::black);
            p.fillRect(x + 4, 0, 4, height(), Qt::white);
        }
    }
};

}  // namespace

// popOrGo pops when the navigator can pop, and otherwise goes to the fallback path. A widget with
// no navigator above it causes no call.
TEST(PopOrGo, PopsWhenItCanElseGoesToTheFallback)
{
    struct Case {
        bool poppable;
        const char* call;
    } cases[] = {{true, "pop"}, {false, "go /habitos"}};
    for (const Case& c : cases) {
        FakeNavigator nav;
        nav.poppable = c.poppable;
        QWidget root;
        auto* page = new QWidget(&root);
        // The navigator is attached to root but popOrGo is given the child, so the lookup goes up
        // through the parents.
        platform::Navigator::attach(&root, &nav);
        popOrGo(page, QStringLiteral("/habitos"));
        EXPECT_EQ(nav.calls, QStringList{QString::fromLatin1(c.call)});
    }
    QWidget loose;
    popOrGo(&loose, QStringLiteral("/"));  // outside a router: nothing happens
}

// For each frame, back pops or goes to its fallback path, depending on canPop, while home always
// goes to "/".
TEST(PageFrames, BackAndHomeButtonsOfBothFrames)
{
    struct Frame {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        std::function<platform::ui::IconButton*(QWidget*)> back;
        std::function<platform::ui::IconButton*(QWidget*)> home;
    };
    const Frame frames[] = {
        {"SubPageScaffold",
         [](QWidget* parent) {
             return new SubPageScaffold(QStringLiteral("Metas"), new QLabel(QStringLiteral("cuerpo")),
                                        QStringLiteral("/calendario/diario"), {}, parent);
         },
         [](QWidget* w) { return static_cast<SubPageScaffold*>(w)->backButton(); },
         [](QWidget* w) { return static_cast<SubPageScaffold*>(w)->homeButton(); }},
        {"ShellBackHeader",
         [](QWidget* parent) {
             return new ShellBackHeader(new QLabel(QStringLiteral("Entrena tu mente")),
                                        QStringLiteral("/calendario/diario"), parent);
         },
         [](QWidget* w) { return static_cast<ShellBackHeader*>(w)->backButton(); },
         [](QWidget* w) { return static_cast<ShellBackHeader*>(w)->homeButton(); }},
    };
    for (const Frame& f : frames) {
        for (bool poppable : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (poppable ? " pushed" : " reached directly"));
            FakeNavigator nav;
            nav.poppable = poppable;
            QWidget root;
            root.resize(600, 400);
            platform::Navigator::attach(&root, &nav);
            QWidget* frame = f.make(&root);
            frame->resize(600, 400);
            root.show();
            EXPECT_EQ(f.back(frame)->toolTip(), QStringLiteral("Volver"));
            EXPECT_EQ(f.home(frame)->toolTip(), QStringLiteral("Inicio"));
            QTest::mouseClick(f.back(frame), Qt::LeftButton);
            QTest::mouseClick(f.home(frame), Qt::LeftButton);
            // Waits until both clicks are recorded before comparing the order.
            ASSERT_TRUE(waitUntil([&] { return nav.calls.size() == 2; }));
            EXPECT_EQ(nav.calls, (QStringList{poppable ? QStringLiteral("pop") : QStringLiteral("go /calendario/diario"),
                                              QStringLiteral("go /")}));
        }
    }
}

TEST(SubPageScaffold, ActionsStandLeftOfHomeInTheirOrderAndTheFabFloats)
{
    QWidget* a = new QLabel(QStringLiteral("A"));
    QWidget* b = new QLabel(QStringLiteral("B"));
    auto* fab = new QLabel(QStringLiteral("+"));
    fab->setFixedSize(56, 56);
    SubPageScaffoldOptions options;
    options.actions = {a, b};
    options.floatingActionButton = fab;
    // The title contains tags, and the check below shows they are shown as plain text, not
    // rendered.
    SubPageScaffold page(QStringLiteral("<i>Metas</i>"), new QLabel(QStringLiteral("cuerpo")), QStringLiteral("/"), options);
    page.resize(640, 480);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return a->isVisible() && b->isVisible(); }));
    EXPECT_LT(page.backButton()->x(), page.titleLabel()->x());
    EXPECT_LT(a->x(), b->x());
    EXPECT_LT(b->x(), page.homeButton()->x());
    EXPECT_EQ(page.titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(page.titleLabel()->currentStyle(), AppTheme::light().appBar.titleStyle);
    EXPECT_EQ(page.appBar()->height(), SubPageScaffold::kToolbarHeight);
    // The body's y within its parent, plus that parent's y, equals the toolbar height: the body
    // starts right under the app bar.
    EXPECT_EQ(page.body()->y() + page.body()->parentWidget()->y(), SubPageScaffold::kToolbarHeight);
    // The FAB keeps a 16 px margin from the bottom-right corner: 640−16−56 = 568 and 480−16−56 =
    // 408.
    EXPECT_EQ(fab->geometry(), QRect(640 - 16 - 56, 480 - 16 - 56, 56, 56));
}

TEST(GlassCard, PaddingIsSixteenUnlessGiven)
{
    struct Case {
        std::optional<QMarginsF> padding;
        QMargins expected;
    } cases[] = {{std::nullopt, {16, 16, 16, 16}}, {QMarginsF(8, 8, 8, 8), {8, 8, 8, 8}}, {QMarginsF(24, 24, 24, 24), {24, 24, 24, 24}}};
    for (const Case& c : cases) {
        GlassCardOptions o;
        o.padding = c.padding;
        GlassCard card(new QLabel(QStringLiteral("x")), o);
        EXPECT_EQ(card.layout()->contentsMargins(), c.expected);
    }
}

// Without handlers the card is not interactive: the press reaches the parent, with no ripple and
// no pointing-hand cursor.
TEST(GlassCard, WithoutHandlersItReactsToNothing)
{
    PressSink parent;
    parent.resize(300, 200);
    auto* card = new GlassCard(new QLabel(QStringLiteral("x")), {}, &parent);
    card->setGeometry(20, 20, 200, 100);
    parent.show();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(parent.presses, 1) << "the press goes on to what lies beneath";
    EXPECT_FALSE(card->isRippling());
    EXPECT_FALSE(card->isInteractive());
    EXPECT_NE(card->cursor().shape(), Qt::PointingHandCursor);
}

// A tap calls onTap, starts the ripple and is not passed to the parent.
TEST(GlassCard, TapAndLongPressCallTheirHandlers)
{
    int taps = 0;
    int longPresses = 0;
    PressSink parent;
    parent.resize(300, 200);
    GlassCardOptions o;
    o.onTap = [&] { ++taps; };
    o.onLongPress = [&] { ++longPresses; };
    auto* card = new GlassCard(new QLabel(QStringLiteral("x")), o, &parent);
    card->setGeometry(20, 20, 200, 100);
    parent.show();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(card->isRippling());
    EXPECT_EQ(parent.presses, 0);

    // Holding the press fires the long press while it is still down, so the release that follows
    // is not also a tap.
    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(waitUntil([&] { return longPresses == 1; }));
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(taps, 1) << "a long press is not also a tap";

    QTest::mousePress(card, Qt::LeftButton, {}, QPoint(50, 50));
    // Card-local (260,150) lies outside the 200×100 card, so this release gives no tap.
    QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(260, 150));  // released outside
    EXPECT_EQ(taps, 1);
}

TEST(GlassCard, BlurAndShadowSwitches)
{
    struct Case {
        bool blur, shadow;
    } cases[] = {{false, true}, {true, true}, {false, false}};
    std::vector<QImage> shots;
    for (const Case& c : cases) {
        QWidget window;
        window.resize(240, 160);
        auto* stripes = new Stripes(&window);
        stripes->setGeometry(window.rect());
        GlassCardOptions o;
        o.blur = c.blur;
        o.shadow = c.shadow;
        auto* card = new GlassCard(nullptr, o, &window);
        card->setGeometry(20, 20, 200, 120);
        window.show();
        const QImage shot = window.grab().toImage();
        // renders() counts backdrop renders, which happen only with the blur on.
        EXPECT_EQ(card->blur().renders() > 0, c.blur) << "the backdrop is only rendered with the blur on";
        // Across a few stripes inside the card: sharp without the blur, nearly flat with it.
        int lo = 255, hi = 0;
        // Row 60 and columns 100–123 lie inside the card and span three stripe periods. The spread
        // of red is under 40 with the blur and over 80 without it.
        for (int x = 100; x < 124; ++x) {
            lo = std::min(lo, qRed(shot.pixel(x, 60)));
            hi = std::max(hi, qRed(shot.pixel(x, 60)));
        }
        if (c.blur) {
            EXPECT_LT(hi - lo, 40);
        } else {
            EXPECT_GT(hi - lo, 80);
        }
        shots.push_back(shot);
    }
    // The soft shadow darkens the card (seen through its translucent fill); without it, not.
    auto level = [](const QImage& s) {
        int sum = 0;
        for (int x = 100; x < 124; ++x) {
            sum += qRed(s.pixel(x, 100));
        }
        return sum;
    };
    EXPECT_LT(level(shots[0]), level(shots[2]));
}

// Only a heading built with the entrance flag plays it, on first show, and it removes its graphics
// effect when done. A new title or a later showing does not replay it.
TEST(ScriptHeading, EntrancePlaysOnceWhenFirstShown)
{
    QWidget window;
    auto* heading = new ScriptHeading(QStringLiteral("Mis metas"), QStringLiteral("Lo que quiero"), 32, true, &window);
    auto* still = new ScriptHeading(QStringLiteral("Entrena tu mente"), QStringLiteral("Memoria"), 28, false, &window);
    still->move(0, 120);
    EXPECT_EQ(heading->entrancesPlayed(), 0);
    window.show();
    EXPECT_EQ(heading->entrancesPlayed(), 1);
    EXPECT_NE(heading->titleView()->graphicsEffect(), nullptr);
    EXPECT_EQ(still->titleView()->graphicsEffect(), nullptr);
    EXPECT_EQ(still->entrancesPlayed(), 0);
    ASSERT_TRUE(waitUntil([&] { return heading->titleView()->graphicsEffect() == nullptr; }));
    heading->setTitle(QStringLiteral("Otras metas"));
    window.hide();
    window.show();
    EXPECT_EQ(heading->entrancesPlayed(), 1) << "not on a change, not on a later showing";
    // geometry().bottom() is top+height−1, so subtracting 1 more gives the gap between title and
    // subtitle: 8 px.
    EXPECT_EQ(heading->subtitleView()->y() - heading->titleView()->geometry().bottom() - 1, 8);
    EXPECT_EQ(heading->subtitleView()->currentStyle(), AppTypography::bodyMedium(Brightness::light));
}

TEST(MarbleBackground, PaintsTheGradientOfTheThemeBehindItsChild)
{
    // Corners show the theme's base color. Pixel (70,70) of 200×200 lies at 0.35 of the diagonal,
    // where the base is blended 8% toward lavender, within 2 levels.
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        MarbleBackground marble(new QLabel());
        AppTheme::applyTo(&marble, b);
        marble.resize(200, 200);
        const QImage shot = marble.grab().toImage();
        const QColor base = b == Brightness::dark ? AppColors::nightBackground : AppColors::cream;
        EXPECT_EQ(QColor(shot.pixel(0, 0)), base);
        EXPECT_EQ(QColor(shot.pixel(199, 199)), base);
        EXPECT_NE(QColor(shot.pixel(70, 70)), base) << "blended toward lavender along the diagonal";
        const QColor stop = AppDecorations::blend(base, AppColors::lavender, 0.08);  // at 0.35 of the diagonal
        EXPECT_NEAR(qRed(shot.pixel(70, 70)), stop.red(), 2);
        EXPECT_NEAR(qBlue(shot.pixel(70, 70)), stop.blue(), 2);
    }
}

TEST(PastelChip, LavenderByDefaultInkLabelAndTheUserDecidesTheSelection)
{
    int taps = 0;
    PastelChip chip(QStringLiteral("Salud"), std::nullopt, false, [&] { ++taps; });
    chip.show();
    EXPECT_EQ(chip.color(), AppColors::lavender);
    // Unselected, the fill has alpha 115 and the border alpha 77, with width 1.
    EXPECT_EQ(chip.shownFill().alpha(), 115);
    EXPECT_EQ(chip.shownBorder().alpha(), 77);
    EXPECT_DOUBLE_EQ(chip.shownBorderWidth(), 1.0);
    QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
    // The chip keeps no selection of its own: the tap only calls the callback, and the caller sets
    // the selection.
    EXPECT_FALSE(chip.isSelected()) << "the chip keeps no selection";
    const int narrow = chip.sizeHint().width();
    chip.setSelected(true);
    // Waits for the selection animation to end before reading the final fill and border.
    ASSERT_TRUE(waitUntil([&] { return !chip.isAnimating(); }));
    EXPECT_EQ(chip.shownFill(), AppColors::lavender);
    EXPECT_DOUBLE_EQ(chip.shownBorderWidth(), 1.5);
    EXPECT_GE(chip.sizeHint().width(), narrow) << "as wide as its bolder label";
    // In both brightnesses the label ink is the same, with weight 700 when selected and 600 when
    // not.
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        EXPECT_EQ(PastelChip::labelStyle(b, false).color, AppColors::ink);
        EXPECT_EQ(PastelChip::labelStyle(b, true).weight, 700);
        EXPECT_EQ(PastelChip::labelStyle(b, false).weight, 600);
    }
}
