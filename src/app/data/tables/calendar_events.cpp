/*
 * Defines the CalendarEvent row, its companion with a row id, and the calendar_events descriptor,
 * all generated from one column list.
 */
#include "data/tables/calendar_events.h"

namespace plenora {

PLENORA_DEFINE_ROW(CalendarEvent, PLENORA_CALENDAR_EVENTS_COLUMNS)
PLENORA_DEFINE_COMPANION(CalendarEventsCompanion, PLENORA_CALENDAR_EVENTS_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(CalendarEventsTable, CalendarEvents, CalendarEvent, CalendarEventsCompanion, PLENORA_CALENDAR_EVENTS_COLUMNS, "calendar_events")

}  // namespace plenora
