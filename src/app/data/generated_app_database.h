#pragma once

#include "data/tables/budget_entries.h"
#include "data/tables/calendar_events.h"
#include "data/tables/canvas_pages.h"
#include "data/tables/daily_plans.h"
#include "data/tables/flashcards.h"
#include "data/tables/game_sessions.h"
#include "data/tables/goals.h"
#include "data/tables/habit_logs.h"
#include "data/tables/habits.h"
#include "data/tables/meal_plans.h"
#include "data/tables/puzzle_progress_table.h"
#include "data/tables/study_sessions.h"
#include "data/tables/sync_queue.h"
#include "data/tables/user_settings.h"
#include "platform/sql/database.h"

#include <memory>
#include <vector>

namespace plenora {

// The database with its 14 table descriptors, one per table, bound to it and without alias.
// The descriptors are made with the database (they touch no file) and never change, so the
// worker may read their column definitions while it creates and upgrades the file.
class GeneratedAppDatabase : public platform::sql::Database {
public:
    explicit GeneratedAppDatabase(PathResolver path);

    HabitsTable& habits() const { return *habits_; }
    HabitLogsTable& habitLogs() const { return *habitLogs_; }
    GoalsTable& goals() const { return *goals_; }
    CalendarEventsTable& calendarEvents() const { return *calendarEvents_; }
    DailyPlansTable& dailyPlans() const { return *dailyPlans_; }
    BudgetEntriesTable& budgetEntries() const { return *budgetEntries_; }
    CanvasPagesTable& canvasPages() const { return *canvasPages_; }
    MealPlansTable& mealPlans() const { return *mealPlans_; }
    StudySessionsTable& studySessions() const { return *studySessions_; }
    FlashcardsTable& flashcards() const { return *flashcards_; }
    GameSessionsTable& gameSessions() const { return *gameSessions_; }
    PuzzleProgressTableTable& puzzleProgressTable() const { return *puzzleProgressTable_; }
    SyncQueueTable& syncQueue() const { return *syncQueue_; }
    UserSettingsTable& userSettings() const { return *userSettings_; }

    // The 14 descriptors in create order (habits first, user_settings last).
    std::vector<const platform::sql::Table*> allSchemaEntities() const;
    std::vector<const platform::sql::Table*> allTables() const override { return allSchemaEntities(); }

private:
    std::unique_ptr<HabitsTable> habits_;
    std::unique_ptr<HabitLogsTable> habitLogs_;
    std::unique_ptr<GoalsTable> goals_;
    std::unique_ptr<CalendarEventsTable> calendarEvents_;
    std::unique_ptr<DailyPlansTable> dailyPlans_;
    std::unique_ptr<BudgetEntriesTable> budgetEntries_;
    std::unique_ptr<CanvasPagesTable> canvasPages_;
    std::unique_ptr<MealPlansTable> mealPlans_;
    std::unique_ptr<StudySessionsTable> studySessions_;
    std::unique_ptr<FlashcardsTable> flashcards_;
    std::unique_ptr<GameSessionsTable> gameSessions_;
    std::unique_ptr<PuzzleProgressTableTable> puzzleProgressTable_;
    std::unique_ptr<SyncQueueTable> syncQueue_;
    std::unique_ptr<UserSettingsTable> userSettings_;
};

}  // namespace plenora
