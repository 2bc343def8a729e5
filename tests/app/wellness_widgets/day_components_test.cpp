// The day's self-care tracker (both forms), the gratitude journal and the small-expense chips.
#include "shared/widgets/glass_button.h"
#include "shared/widgets/gratitude_journal.h"
#include "shared/widgets/quick_ant_expense_chip.h"
#include "shared/widgets/routine_toggle.h"
#include "shared/widgets/self_care_tracker.h"
#include "shared/widgets/text_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace plenora;

namespace {

// One tap case: the tracker starts with count filled glasses and the glass at index tapped is
// clicked. reported is the count the callback must get: the index plus one, or the index itself
// when that plus one equals the current count. So 5 glasses with index 4 give 4, but 12 glasses
// with index 7 give 8.
struct GlassCase {
    int count;
    int tapped;
    int reported;
};

class GlassRule : public ::testing::TestWithParam<GlassCase> {};

TEST_P(GlassRule, TapReportsTheNewCountInBothForms)
{
    const GlassCase c = GetParam();
    // The pure rule is checked first, then the same tap through the widget in both forms, so a
    // mismatch shows which side differs.
    EXPECT_EQ(glassCountAfterTap(c.tapped, c.count), c.reported);
    for (bool compact : {false, true}) {
        std::vector<int> reports;
        int others = 0;
        // Both routine callbacks bump others, so a glass tap that reports a routine change is
        // caught.
        SelfCareTracker tracker(false, false, c.count,
                                {[&](bool) { ++others; }, [&](bool) { ++others; }, [&](int n) { reports.push_back(n); }},
                                compact);
        // The widget gets a real width and its hinted height before it is shown, so the clicked
        // glass has an area to take the event.
        tracker.resize(420, tracker.sizeHint().height());
        tracker.show();
        QTest::mouseClick(tracker.glass(c.tapped), Qt::LeftButton);
        // Exactly one report per tap: a second or missing call gives a different vector.
        EXPECT_EQ(reports, std::vector<int>{c.reported}) << "compact " << compact;
        EXPECT_EQ(others, 0);
    }
}

// Cases: an empty day, untapping the only glass, tapping inside, at the end of and past the filled
// run, and counts of eight and above eight.
INSTANTIATE_TEST_SUITE_P(Cases, GlassRule,
                         ::testing::Values(GlassCase{0, 0, 1}, GlassCase{1, 0, 0}, GlassCase{5, 2, 3}, GlassCase{5, 4, 4},
                                           GlassCase{5, 7, 8}, GlassCase{8, 7, 7}, GlassCase{12, 7, 8},
                                           GlassCase{3, 0, 1}, GlassCase{3, 2, 2}));

// Twelve is above the eight glasses drawn, so all eight are filled while the caption keeps the
// real count.
TEST(SelfCareTracker, CardShowsFilledGlassesAndTheCountAboveEight)
{
    SelfCareTracker tracker(false, false, 12, {});
    ASSERT_NE(tracker.countCaption(), nullptr);
    EXPECT_EQ(tracker.countCaption()->text(), "12 / 8 vasos");
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(tracker.glass(i)->isFilled()) << i;
    }
    // setValues updates the same widget: with 3, glasses 0 to 2 are filled and glass 3 is empty.
    tracker.setValues(false, false, 3);
    EXPECT_EQ(tracker.countCaption()->text(), "3 / 8 vasos");
    EXPECT_TRUE(tracker.glass(2)->isFilled());
    EXPECT_FALSE(tracker.glass(3)->isFilled());
    EXPECT_EQ(tracker.morningToggle()->label(), "Rutina AM");
    EXPECT_EQ(tracker.eveningToggle()->label(), "Rutina PM");
}

TEST(SelfCareTracker, RoutineTapReportsTheOppositeToItsOwnCallbackOnly)
{
    for (bool compact : {false, true}) {
        std::vector<bool> morning;
        std::vector<bool> evening;
        int glasses = 0;
        // Arguments are morning done, evening done, glasses, the callbacks in that order, then the
        // compact flag. Morning starts done and evening not, so each click must report the
        // opposite of its own state.
        SelfCareTracker tracker(true, false, 2,
                                {[&](bool v) { morning.push_back(v); }, [&](bool v) { evening.push_back(v); },
                                 [&](int) { ++glasses; }},
                                compact);
        tracker.resize(420, tracker.sizeHint().height());
        tracker.show();
        QTest::mouseClick(tracker.morningToggle(), Qt::LeftButton);
        EXPECT_EQ(morning, std::vector<bool>{false});
        EXPECT_TRUE(evening.empty());
        QTest::mouseClick(tracker.eveningToggle(), Qt::LeftButton);
        EXPECT_EQ(evening, std::vector<bool>{true});
        EXPECT_EQ(glasses, 0);
        // The owner decides: the toggle still shows what it was given.
        EXPECT_TRUE(tracker.morningToggle()->isDone());
        // The toggles still differ after both clicks, which holds only if neither changed what it
        // shows on the tap.
        EXPECT_NE(tracker.morningToggle()->shownBackground(), tracker.eveningToggle()->shownBackground());
    }
}

TEST(SelfCareTracker, CompactFormHasShortLabelsAndNoTitleOrCaption)
{
    SelfCareTracker tracker(false, false, 3, {}, true);
    EXPECT_EQ(tracker.morningToggle()->label(), "AM");
    EXPECT_EQ(tracker.eveningToggle()->label(), "PM");
    EXPECT_EQ(tracker.countCaption(), nullptr);
    // Every label is scanned, so neither the title nor a glass count can sit in some other label.
    for (QLabel* label : tracker.findChildren<QLabel*>()) {
        EXPECT_NE(label->text(), "Autocuidado");
        EXPECT_FALSE(label->text().contains("vasos"));
    }
}

TEST(GratitudeJournal, CallbackOncePerTypedCharacterAndNeverOnLoad)
{
    TextController a;
    TextController b(QStringLiteral("sol"));
    TextController c;
    int calls = 0;
    // One field per controller, in order, each showing its controller's current text.
    GratitudeJournal journal({&a, &b, &c}, [&] { ++calls; });
    journal.show();
    EXPECT_EQ(journal.field(1)->text(), "sol");
    EXPECT_EQ(journal.field(0)->placeholderText(), "1. …");
    EXPECT_EQ(journal.field(2)->placeholderText(), "3. …");

    // The owner loads another day's lines.
    a.setText(QStringLiteral("familia"));
    b.setText(QStringLiteral("café"));
    EXPECT_EQ(journal.field(0)->text(), "familia");
    EXPECT_EQ(journal.field(1)->text(), "café");
    // Text pushed in through a controller reaches the fields without calling the callback; only
    // typing does.
    EXPECT_EQ(calls, 0);

    // Focus and a cursor moved to the end make the typed S append, giving cafés.
    journal.field(1)->setFocus();
    journal.field(1)->end(false);
    QTest::keyClick(journal.field(1), Qt::Key_S);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b.text(), "cafés");
    QTest::keyClicks(journal.field(2), QStringLiteral("paz"));
    // Three more characters give three more calls: 1 + 3 = 4. Field 0 stays as loaded, so each
    // field writes only its own controller.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(c.text(), "paz");
    EXPECT_EQ(a.text(), "familia");
}

TEST(GratitudeJournal, LeavesTheOwnersControllersAlive)
{
    TextController a;
    TextController b;
    TextController c;
    {
        // An empty callback is accepted; typing must still write through to the controller.
        GratitudeJournal journal({&a, &b, &c}, {});
        QTest::keyClicks(journal.field(0), QStringLiteral("x"));
    }
    EXPECT_EQ(a.text(), "x");
    a.setText(QStringLiteral("y"));  // no field left to follow it
    EXPECT_EQ(a.text(), "y");
}

TEST(QuickAntExpenseChip, EveryChipRunsTheSameAction)
{
    int runs = 0;
    QuickAntExpenseChip chip([&] { ++runs; });
    chip.resize(420, 200);
    chip.show();
    std::vector<QString> labels;
    for (QAbstractButton* b : chip.chips()) {
        labels.push_back(b->text());
    }
    EXPECT_EQ(labels, (std::vector<QString>{"Café", "Antojo", "Transporte", "Compra rápida", "Otro"}));
    QTest::mouseClick(chip.chips().front(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    // The first and last chip both bump the same counter, so the chips share one action.
    QTest::mouseClick(chip.chips().back(), Qt::LeftButton);
    EXPECT_EQ(runs, 2);
}

}  // namespace
