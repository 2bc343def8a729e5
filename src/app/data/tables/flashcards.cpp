/*
 * Defines the Flashcard row, its companion with a row id and the flashcards descriptor from its
 * columns.
 */
#include "data/tables/flashcards.h"

namespace plenora {

PLENORA_DEFINE_ROW(Flashcard, PLENORA_FLASHCARDS_COLUMNS)
PLENORA_DEFINE_COMPANION(FlashcardsCompanion, PLENORA_FLASHCARDS_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(FlashcardsTable, Flashcards, Flashcard, FlashcardsCompanion, PLENORA_FLASHCARDS_COLUMNS, "flashcards")

}  // namespace plenora
