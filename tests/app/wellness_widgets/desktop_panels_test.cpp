// The dashboard's water and skincare panels, their saves and the widget preferences.
#include "features/widgets/wellness_widget_bridge.h"
#include "shared/widgets/desktop_wellness_widgets.h"
#include "shared/widgets/hydration_widget.h"
#include "shared/widgets/routine_toggle.h"
#include "shared/widgets/skincare_widget.h"
#include "support/app_fixture.h"
#include "wellness_fixture.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace plenora::test {
namespace {

using Bridge = WellnessWidgetBridge;

class DesktopPanelsTest : public WellnessTest {
protected:
    // Panels appear only once the day's wellness has loaded, so this waits for them. EXPECT is
    // used because gtest's ASSERT macros need a function returning void.
    std::unique_ptr<DesktopWellnessWidgets> showPanels()
    {
        auto panels = std::make_unique<DesktopWellnessWidgets>(*container);
        panels->resize(560, 260);
        panels->show();
        EXPECT_TRUE(waitUntil([&] { return panels->hasPanels(); }));
        return panels;
    }

    static QString caption(DesktopWellnessWidgets& panels) { return panels.hydration()->countCaption()->text(); }
};

TEST_F(DesktopPanelsTest, NewDayTapOnTheThirdGlassSavesThreeAndWritesTheFiveKeysInOrder)
{
    // select takes the month, then the day; stored does too.
    select(5, 18);
    auto panels = showPanels();
    EXPECT_EQ(caption(*panels), "0 / 8 vasos");
    EXPECT_FALSE(panels->skincare()->morningChip()->isDone());
    EXPECT_FALSE(prefs().containsKey(Bridge::kHydration));

    // With no plan the count is 0, so tapping glass index 2 gives 3 by the tracker's tap rule.
    QTest::mouseClick(panels->hydration()->glass(2), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return caption(*panels) == "3 / 8 vasos"; }));
    EXPECT_EQ(stored(5, 18).hydrationGlasses(), 3);
    // The preferences are written after the save is stored, and widget_updated comes last in the
    // key order below, so its presence means the others are there.
    ASSERT_TRUE(waitUntil([&] { return prefs().containsKey(Bridge::kUpdated); }));
    EXPECT_EQ(prefs().keys(), (QStringList{"widget_hydration", "widget_skincare_am", "widget_skincare_pm",
                                           "widget_max_glasses", "widget_updated"}));
    EXPECT_EQ(prefs().getInt(Bridge::kHydration), 3);
    EXPECT_EQ(prefs().getBool(Bridge::kSkincareAm), false);
    EXPECT_EQ(prefs().getBool(Bridge::kSkincarePm), false);
    EXPECT_EQ(prefs().getInt(Bridge::kMaxGlasses), 8);
    // The stamp is compared as a fixed string, so it depends on the time the fixture fixes.
    EXPECT_EQ(prefs().getString(Bridge::kUpdated), QStringLiteral("2025-06-18T10:30:00.000"));
}

TEST_F(DesktopPanelsTest, TapsWorkFromTheStoredCount)
{
    // saveWellness takes the day first, then the month, the reverse of select and stored.
    await(repo().saveWellness(18, 5, DailyWellness(false, false, 3, {"a", "b", "c"}, "idea")));
    select(5, 18);
    auto panels = showPanels();
    ASSERT_EQ(caption(*panels), "3 / 8 vasos");
    // From 3, glass index 2 is the last filled one, so the tap lowers the count to 2. Glass 0 then
    // gives 1.
    QTest::mouseClick(panels->hydration()->glass(2), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return caption(*panels) == "2 / 8 vasos"; }));
    QTest::mouseClick(panels->hydration()->glass(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return caption(*panels) == "1 / 8 vasos"; }));
    // Only the glass count changes; the gratitude lines and the idea stay as stored.
    EXPECT_EQ(stored(5, 18), DailyWellness(false, false, 1, {"a", "b", "c"}, "idea"));
    // The preferences follow each save once it is stored.
    EXPECT_TRUE(waitUntil([&] { return prefs().getInt(Bridge::kHydration) == 1; }));
}

TEST_F(DesktopPanelsTest, EveningTapKeepsTheRestAndMirrorsTheStoredCount)
{
    await(repo().saveWellness(18, 5, DailyWellness(true, false, 4, {"sol", "", ""}, "")));
    select(5, 18);
    auto panels = showPanels();
    // Evening was false, so the tap stores true, while morning true and the 4 glasses stay.
    QTest::mouseClick(panels->skincare()->eveningChip(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panels->skincare()->eveningChip()->isDone(); }));
    EXPECT_EQ(stored(5, 18), DailyWellness(true, true, 4, {"sol", "", ""}, ""));
    ASSERT_TRUE(waitUntil([&] { return prefs().getBool(Bridge::kSkincarePm); }));
    // The preferences copy the whole stored plan, including fields the tap did not touch.
    EXPECT_EQ(prefs().getInt(Bridge::kHydration), 4);
    EXPECT_EQ(prefs().getBool(Bridge::kSkincareAm), true);
    EXPECT_EQ(prefs().getBool(Bridge::kSkincarePm), true);
}

TEST_F(DesktopPanelsTest, FollowsTheSelectedDayUpToDay31OfAShortMonth)
{
    await(repo().saveWellness(31, 10, DailyWellness(false, true, 5, {"", "", ""}, "")));
    select(5, 18);
    auto panels = showPanels();
    EXPECT_EQ(caption(*panels), "0 / 8 vasos");
    select(10, 31);  // November has 30 days; the stored day 31 is still its own row
    ASSERT_TRUE(waitUntil([&] { return caption(*panels) == "5 / 8 vasos"; }));
    EXPECT_TRUE(panels->skincare()->eveningChip()->isDone());
    // From 5, glass index 5 is past the filled run, so the tap gives 6.
    QTest::mouseClick(panels->hydration()->glass(5), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return caption(*panels) == "6 / 8 vasos"; }));
    EXPECT_EQ(stored(10, 31).hydrationGlasses(), 6);
    // The save went to day 31 itself; no plan appears for day 30.
    EXPECT_FALSE(await(repo().getPlan(10, 30)).has_value());
}

TEST_F(DesktopPanelsTest, FailedSaveWritesNoPreference)
{
    select(5, 18);
    auto panels = showPanels();
    // The panels go before the database closes, so only the static save below meets the closed
    // database.
    panels.reset();
    await(database->close());
    // The static save is called directly; its failure reaches the awaiting caller as an exception.
    EXPECT_THROW(await(DesktopWellnessWidgets::saveHydration(*container, 5, 18, DailyWellness(), 3)), std::exception);
    EXPECT_TRUE(prefs().keys().isEmpty());
}

TEST_F(DesktopPanelsTest, StoreFailureAfterTheSaveKeepsThePlanAndStopsTheWrites)
{
    // A plain file named blocker stands where the preference file's folder must be, so writing the
    // store fails.
    QFile blocker(dir.file(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::PreferenceStore::setSharedPathForTesting(dir.file(QStringLiteral("blocker/preferences.json")));
    EXPECT_THROW(await(DesktopWellnessWidgets::saveSkincare(*container, 5, 18, DailyWellness(), true)), std::exception);
    // The plan save went through before the preference write threw, and neither the changed key
    // nor the stamp was written.
    EXPECT_TRUE(stored(5, 18).skincareAm());
    EXPECT_FALSE(prefs().containsKey(Bridge::kSkincareAm));
    EXPECT_FALSE(prefs().containsKey(Bridge::kUpdated));
}

TEST(DesktopPanelsUnreadable, ShowNothingWhileLoadingOrFailing)
{
    ProcessState process;
    AppDatabase broken(AppDatabase::PathResolver([] { return QString(); }));
    {
        platform::ProviderContainer container;
        // The database provider is overridden with this one; the wait below shows its day stream
        // ends in an error.
        container.overrideProvider(databaseProvider, [&broken](platform::Ref&) { return &broken; });
        DesktopWellnessWidgets panels(container);
        panels.show();
        EXPECT_FALSE(panels.hasPanels());  // loading
        const int month = container.read(selectedMonthProvider);
        const int day = container.read(selectedDayProvider);
        ASSERT_TRUE(waitUntil([&] { return container.read(dailyWellnessStreamProvider(DayKey{day, month})).hasError(); }));
        EXPECT_FALSE(panels.hasPanels());
        // Without panels the widget asks for no height.
        EXPECT_EQ(panels.sizeHint().height(), 0);
    }
}

}  // namespace
}  // namespace plenora::test
