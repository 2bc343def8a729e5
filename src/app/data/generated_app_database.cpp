/*
 * Builds the database's fourteen table descriptors along with it and hands them to the base
 * Database as its table list, in one fixed order. Each descriptor is owned by a unique_ptr member
 * and is bound to this database through the pointer it is given.
 */
#include "data/generated_app_database.h"

namespace plenora {

// The base Database is built first and the descriptors after it, in member order, so each one
// binds to a fully built base.
GeneratedAppDatabase::GeneratedAppDatabase(PathResolver path)
    : Database(std::move(path)),
      habits_(std::make_unique<HabitsTable>(this)),
      habitLogs_(std::make_unique<HabitLogsTable>(this)),
      goals_(std::make_unique<GoalsTable>(this)),
      calendarEvents_(std::make_unique<CalendarEventsTable>(this)),
      dailyPlans_(std::make_unique<DailyPlansTable>(this)),
      budgetEntries_(std::make_unique<BudgetEntriesTable>(this)),
      canvasPages_(std::make_unique<CanvasPagesTable>(this)),
      mealPlans_(std::make_unique<MealPlansTable>(this)),
      studySessions_(std::make_unique<StudySessionsTable>(this)),
      flashcards_(std::make_unique<FlashcardsTable>(this)),
      gameSessions_(std::make_unique<GameSessionsTable>(this)),
      puzzleProgressTable_(std::make_unique<PuzzleProgressTableTable>(this)),
      syncQueue_(std::make_unique<SyncQueueTable>(this)),
      userSettings_(std::make_unique<UserSettingsTable>(this))
{
}

std::vector<const platform::sql::Table*> GeneratedAppDatabase::allSchemaEntities() const
{
    // The order of this list is the create order the header states; it must stay as it is.
    return {habits_.get(),        habitLogs_.get(),     goals_.get(),         calendarEvents_.get(),
            dailyPlans_.get(),    budgetEntries_.get(), canvasPages_.get(),   mealPlans_.get(),
            studySessions_.get(), flashcards_.get(),    gameSessions_.get(),  puzzleProgressTable_.get(),
            syncQueue_.get(),     userSettings_.get()};
}

}  // namespace plenora
