#pragma once
// The flashcards table: study cards.

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of flashcards.
class Flashcard final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(Flashcard, PLENORA_FLASHCARDS_COLUMNS)
};

// A write to flashcards: each slot absent or present.
struct FlashcardsCompanion {
    PLENORA_COMPANION_MEMBERS(FlashcardsCompanion, PLENORA_FLASHCARDS_COLUMNS, withRowId)
};

class Flashcards : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_FLASHCARDS_COLUMNS, PLENORA_FLASHCARDS_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of flashcards.
class FlashcardsTable final : public Flashcards {
    PLENORA_DESCRIPTOR_MEMBERS(FlashcardsTable, Flashcard, FlashcardsCompanion)
};

}  // namespace plenora
