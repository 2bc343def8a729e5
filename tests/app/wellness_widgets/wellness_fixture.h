#pragma once
// A container over a day-plan database in a temp folder (the repositories' fixture) with the
// shared preference store pointed at a file of the same folder.

#include "app/repositories/repository_fixture.h"
#include "core/providers/date_providers.h"
#include "data/repositories/daily_plan_repository.h"
#include "platform/store/preference_store.h"

namespace plenora::test {

class WellnessTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        platform::PreferenceStore::shared().clear();
    }

    DailyPlanRepository& repo() { return *container->read(dailyPlanRepositoryProvider); }
    platform::PreferenceStore& prefs() { return platform::PreferenceStore::shared(); }

    void select(int month, int day)
    {
        container->notifier(selectedMonthProvider).set(month);
        container->notifier(selectedDayProvider).set(day);
    }

    DailyWellness stored(int month, int day) { return DailyWellness::fromPlan(await(repo().getPlan(month, day))); }
};

}  // namespace plenora::test
