/*
 * Generates the study_sessions row, change set and descriptor bodies; its change set carries the
 * extra rowid slot.
 */
#include "data/tables/study_sessions.h"

namespace plenora {

// Must use the same column list as the header's PLENORA_ROW_MEMBERS so the declared fields and
// these bodies agree.
PLENORA_DEFINE_ROW(StudySession, PLENORA_STUDY_SESSIONS_COLUMNS)
PLENORA_DEFINE_COMPANION(StudySessionsCompanion, PLENORA_STUDY_SESSIONS_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(StudySessionsTable, StudySessions, StudySession, StudySessionsCompanion, PLENORA_STUDY_SESSIONS_COLUMNS, "study_sessions")

}  // namespace plenora
