/*
 * Holds only macro lists, each calling its argument X once per column, so one list expanded with
 * different generators yields fields, slots, indexes, DDL steps and readers that all line up. Each
 * of the twelve synced tables is PLENORA_SYNC_COLUMNS followed by its own *_OWN list; sync_queue
 * and user_settings stand alone. A column's position in its list is its index, so the sync columns
 * are indexes 0 to 3 of every synced table, which is where SyncColumns reads them. Inserting or
 * reordering an entry renumbers every later index.
 */
#pragma once
// The schema of the local database, written once. Each list names a table's columns in column
// order as X(field, "sql_name", Type, Role, default):
//   Type     Text, Integer, Real, Boolean or DateTime (booleans and date-times are INTEGER)
//   Role     Required (NOT NULL, no default), Defaulted (NOT NULL with the default),
//            Nullable, or AutoKey (the INTEGER PRIMARY KEY AUTOINCREMENT of sync_queue)
//   default  the column's default, std::nullopt for none
// The DDL, the row classes, the change sets, the table descriptors, the integrity checks and
// the text and JSON forms are all generated from these lists (table_macros.h).

// The first four columns of the twelve synced tables.
#define PLENORA_SYNC_COLUMNS(X)                               \
    X(id, "id", Text, Required, std::nullopt)                 \
    X(userId, "user_id", Text, Required, std::nullopt)        \
    X(updatedAt, "updated_at", DateTime, Required, std::nullopt) \
    X(syncStatus, "sync_status", Text, Required, std::nullopt)

// Besides the four sync columns, title is the only value an insert must supply, because Required
// columns become insert() parameters; frequency, habit_type and is_archived are left out of the
// write when absent, so their DEFAULT clauses ("daily", "checkbox", false) apply.
#define PLENORA_HABITS_OWN(X)                                  \
    X(title, "title", Text, Required, std::nullopt)            \
    X(description, "description", Text, Nullable, std::nullopt) \
    X(color, "color", Text, Nullable, std::nullopt)            \
    X(frequency, "frequency", Text, Defaulted, "daily")        \
    X(habitType, "habit_type", Text, Defaulted, "checkbox")    \
    X(isArchived, "is_archived", Boolean, Defaulted, false)

// completed defaults to true here (puzzle progress defaults it to false), so a log inserted
// without it is stored as completed; habit_id and logged_at must be given, and day_of_week has no
// range in this list.
#define PLENORA_HABIT_LOGS_OWN(X)                                \
    X(habitId, "habit_id", Text, Required, std::nullopt)         \
    X(loggedAt, "logged_at", DateTime, Required, std::nullopt)   \
    X(completed, "completed", Boolean, Defaulted, true)          \
    X(dayOfWeek, "day_of_week", Integer, Nullable, std::nullopt) \
    X(note, "note", Text, Nullable, std::nullopt)

// target_month (an integer) and target_date (a date-time) are both optional, and nothing in the
// list ties one to the other.
#define PLENORA_GOALS_OWN(X)                                       \
    X(title, "title", Text, Required, std::nullopt)                \
    X(description, "description", Text, Nullable, std::nullopt)    \
    X(category, "category", Text, Nullable, std::nullopt)          \
    X(imageUrl, "image_url", Text, Nullable, std::nullopt)         \
    X(targetMonth, "target_month", Integer, Nullable, std::nullopt) \
    X(targetDate, "target_date", DateTime, Nullable, std::nullopt) \
    X(isCompleted, "is_completed", Boolean, Defaulted, false)

// An event is placed by the required integers atemporal_month and atemporal_day rather than by a
// date-time; start_hour and duration_minutes are optional integers.
#define PLENORA_CALENDAR_EVENTS_OWN(X)                                     \
    X(title, "title", Text, Required, std::nullopt)                        \
    X(description, "description", Text, Nullable, std::nullopt)            \
    X(atemporalMonth, "atemporal_month", Integer, Required, std::nullopt)  \
    X(atemporalDay, "atemporal_day", Integer, Required, std::nullopt)      \
    X(startHour, "start_hour", Integer, Nullable, std::nullopt)            \
    X(durationMinutes, "duration_minutes", Integer, Nullable, std::nullopt) \
    X(color, "color", Text, Nullable, std::nullopt)                        \
    X(googleEventId, "google_event_id", Text, Nullable, std::nullopt)

// Placed by the same atemporal_month/atemporal_day pair as calendar events; the structured parts
// (time_blocks, eisenhower, am_tasks, gratitude_json and the rest) are plain nullable TEXT, so the
// schema does not check their inner format.
#define PLENORA_DAILY_PLANS_OWN(X)                                        \
    X(atemporalMonth, "atemporal_month", Integer, Required, std::nullopt) \
    X(atemporalDay, "atemporal_day", Integer, Required, std::nullopt)     \
    X(timeBlocks, "time_blocks", Text, Nullable, std::nullopt)            \
    X(eisenhower, "eisenhower", Text, Nullable, std::nullopt)             \
    X(paraManana, "para_manana", Text, Nullable, std::nullopt)            \
    X(amTasks, "am_tasks", Text, Nullable, std::nullopt)                  \
    X(pmTasks, "pm_tasks", Text, Nullable, std::nullopt)                  \
    X(notes, "notes", Text, Nullable, std::nullopt)                       \
    X(mood, "mood", Text, Nullable, std::nullopt)                         \
    X(skincareAm, "skincare_am", Boolean, Defaulted, false)               \
    X(skincarePm, "skincare_pm", Boolean, Defaulted, false)               \
    X(hydrationGlasses, "hydration_glasses", Integer, Defaulted, 0)       \
    X(gratitudeJson, "gratitude_json", Text, Nullable, std::nullopt)      \
    X(brainDump, "brain_dump", Text, Nullable, std::nullopt)

// Fourteen own columns, of which only title and amount must be given; entry_type then defaults to
// "expense", is_paid to false, and saved_total and sort_order to 0.
#define PLENORA_BUDGET_ENTRIES_OWN(X)                                     \
    X(title, "title", Text, Required, std::nullopt)                       \
    X(amount, "amount", Real, Required, std::nullopt)                     \
    X(category, "category", Text, Nullable, std::nullopt)                 \
    X(entryType, "entry_type", Text, Defaulted, "expense")                \
    X(atemporalMonth, "atemporal_month", Integer, Nullable, std::nullopt) \
    X(entryDate, "entry_date", DateTime, Nullable, std::nullopt)          \
    X(dueDate, "due_date", DateTime, Nullable, std::nullopt)              \
    X(cutOffDate, "cut_off_date", DateTime, Nullable, std::nullopt)       \
    X(budgetedAmount, "budgeted_amount", Real, Nullable, std::nullopt)    \
    X(paidAmount, "paid_amount", Real, Nullable, std::nullopt)            \
    X(isPaid, "is_paid", Boolean, Defaulted, false)                       \
    X(goalTarget, "goal_target", Real, Nullable, std::nullopt)            \
    X(savedTotal, "saved_total", Real, Defaulted, 0.0)                    \
    X(sortOrder, "sort_order", Integer, Defaulted, 0)

// sort_order defaults to 0, so pages inserted without an order all tie at 0; page_type defaults to
// "note".
#define PLENORA_CANVAS_PAGES_OWN(X)                        \
    X(title, "title", Text, Required, std::nullopt)        \
    X(content, "content", Text, Nullable, std::nullopt)    \
    X(sortOrder, "sort_order", Integer, Defaulted, 0)      \
    X(pageType, "page_type", Text, Defaulted, "note")

// week_index, day_index and meal_type are all required, so an insert must name the full slot of
// the plan.
#define PLENORA_MEAL_PLANS_OWN(X)                              \
    X(weekIndex, "week_index", Integer, Required, std::nullopt) \
    X(dayIndex, "day_index", Integer, Required, std::nullopt)  \
    X(mealType, "meal_type", Text, Required, std::nullopt)     \
    X(recipe, "recipe", Text, Nullable, std::nullopt)          \
    X(note, "note", Text, Nullable, std::nullopt)

// Only topic is required; duration_minutes and progress default to 0, and progress has no range in
// this list.
#define PLENORA_STUDY_SESSIONS_OWN(X)                              \
    X(topic, "topic", Text, Required, std::nullopt)                \
    X(durationMinutes, "duration_minutes", Integer, Defaulted, 0)  \
    X(notes, "notes", Text, Nullable, std::nullopt)                \
    X(progress, "progress", Integer, Defaulted, 0)                 \
    X(sessionDate, "session_date", DateTime, Nullable, std::nullopt)

// ease_factor starts at 2.5, interval_days and repetitions start at 0, and next_review and
// last_reviewed stay NULL until written; study_session_id is a required text column.
#define PLENORA_FLASHCARDS_OWN(X)                                         \
    X(studySessionId, "study_session_id", Text, Required, std::nullopt)   \
    X(front, "front", Text, Required, std::nullopt)                       \
    X(back, "back", Text, Required, std::nullopt)                         \
    X(easeFactor, "ease_factor", Real, Defaulted, 2.5)                    \
    X(intervalDays, "interval_days", Integer, Defaulted, 0)               \
    X(repetitions, "repetitions", Integer, Defaulted, 0)                  \
    X(nextReview, "next_review", DateTime, Nullable, std::nullopt)        \
    X(lastReviewed, "last_reviewed", DateTime, Nullable, std::nullopt)

// game_type is the only required own column; played_at is a separate nullable date-time, apart
// from the sync column updated_at.
#define PLENORA_GAME_SESSIONS_OWN(X)                                  \
    X(gameType, "game_type", Text, Required, std::nullopt)            \
    X(score, "score", Integer, Defaulted, 0)                          \
    X(durationSeconds, "duration_seconds", Integer, Defaulted, 0)     \
    X(difficulty, "difficulty", Text, Nullable, std::nullopt)         \
    X(playedAt, "played_at", DateTime, Nullable, std::nullopt)

// Goes into the same column list and indexes as the written tables, sync columns included, but
// only a plain descriptor is built from it.
#define PLENORA_PUZZLE_PROGRESS_TABLE_OWN(X)                       \
    X(puzzleType, "puzzle_type", Text, Required, std::nullopt)     \
    X(puzzleId, "puzzle_id", Text, Required, std::nullopt)         \
    X(gridState, "grid_state", Text, Nullable, std::nullopt)       \
    X(completed, "completed", Boolean, Defaulted, false)           \
    X(puzzleDate, "puzzle_date", DateTime, Nullable, std::nullopt)

// Standalone, with no sync columns; id is the AutoKey, so it is no insert() parameter and is left
// out of the written columns unless set, and this change set gets no extra rowid slot.
#define PLENORA_SYNC_QUEUE_COLUMNS(X)                              \
    X(id, "id", Integer, AutoKey, std::nullopt)                    \
    X(entity, "entity", Text, Required, std::nullopt)              \
    X(entityId, "entity_id", Text, Required, std::nullopt)         \
    X(operation, "operation", Text, Required, std::nullopt)        \
    X(payload, "payload", Text, Nullable, std::nullopt)            \
    X(attempts, "attempts", Integer, Defaulted, 0)                 \
    X(createdAt, "created_at", DateTime, Required, std::nullopt)

// Standalone, with no sync columns and no id column; user_id and device_id are required, and
// performance_mode defaults to false.
#define PLENORA_USER_SETTINGS_COLUMNS(X)                               \
    X(userId, "user_id", Text, Required, std::nullopt)                 \
    X(deviceId, "device_id", Text, Required, std::nullopt)             \
    X(lastSyncAt, "last_sync_at", DateTime, Nullable, std::nullopt)    \
    X(performanceMode, "performance_mode", Boolean, Defaulted, false)  \
    X(activeMonth, "active_month", Integer, Nullable, std::nullopt)

// Sync columns first, then the table's own, which fixes k_id through k_syncStatus at 0 to 3 as the
// SyncColumns accessors expect.
#define PLENORA_HABITS_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_HABITS_OWN(X)
// Four sync columns plus five own gives habit_logs a kColumnCount of 9.
#define PLENORA_HABIT_LOGS_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_HABIT_LOGS_OWN(X)
#define PLENORA_GOALS_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_GOALS_OWN(X)
#define PLENORA_CALENDAR_EVENTS_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_CALENDAR_EVENTS_OWN(X)
#define PLENORA_DAILY_PLANS_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_DAILY_PLANS_OWN(X)
// 4 + 14 own columns gives budget_entries a kColumnCount of 18.
#define PLENORA_BUDGET_ENTRIES_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_BUDGET_ENTRIES_OWN(X)
#define PLENORA_CANVAS_PAGES_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_CANVAS_PAGES_OWN(X)
#define PLENORA_MEAL_PLANS_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_MEAL_PLANS_OWN(X)
#define PLENORA_STUDY_SESSIONS_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_STUDY_SESSIONS_OWN(X)
#define PLENORA_FLASHCARDS_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_FLASHCARDS_OWN(X)
#define PLENORA_GAME_SESSIONS_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_GAME_SESSIONS_OWN(X)
// Feeds only the column indexes, accessors and addColumn calls of puzzle_progress_table; no row
// reader or change set is generated from it.
#define PLENORA_PUZZLE_PROGRESS_TABLE_COLUMNS(X) PLENORA_SYNC_COLUMNS(X) PLENORA_PUZZLE_PROGRESS_TABLE_OWN(X)
