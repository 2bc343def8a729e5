#pragma once
// The study_sessions table: study lessons.

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of study_sessions.
class StudySession final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(StudySession, PLENORA_STUDY_SESSIONS_COLUMNS)
};

// A write to study_sessions: each slot absent or present.
struct StudySessionsCompanion {
    PLENORA_COMPANION_MEMBERS(StudySessionsCompanion, PLENORA_STUDY_SESSIONS_COLUMNS, withRowId)
};

class StudySessions : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_STUDY_SESSIONS_COLUMNS, PLENORA_STUDY_SESSIONS_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of study_sessions.
class StudySessionsTable final : public StudySessions {
    PLENORA_DESCRIPTOR_MEMBERS(StudySessionsTable, StudySession, StudySessionsCompanion)
};

}  // namespace plenora
