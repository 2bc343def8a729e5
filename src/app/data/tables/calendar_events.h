#pragma once
// The calendar_events table: year-less calendar events.

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of calendar_events.
class CalendarEvent final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(CalendarEvent, PLENORA_CALENDAR_EVENTS_COLUMNS)
};

// A write to calendar_events: each slot absent or present.
struct CalendarEventsCompanion {
    PLENORA_COMPANION_MEMBERS(CalendarEventsCompanion, PLENORA_CALENDAR_EVENTS_COLUMNS, withRowId)
};

class CalendarEvents : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_CALENDAR_EVENTS_COLUMNS, PLENORA_CALENDAR_EVENTS_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of calendar_events.
class CalendarEventsTable final : public CalendarEvents {
    PLENORA_DESCRIPTOR_MEMBERS(CalendarEventsTable, CalendarEvent, CalendarEventsCompanion)
};

}  // namespace plenora
