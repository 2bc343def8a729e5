/*
 * Defines the constructor of the columns-only descriptor of puzzle_progress_table.
 */
#include "data/tables/puzzle_progress_table.h"

namespace plenora {

PLENORA_DEFINE_PLAIN_DESCRIPTOR(PuzzleProgressTableTable, PuzzleProgressTable, PLENORA_PUZZLE_PROGRESS_TABLE_COLUMNS, "puzzle_progress_table")

}  // namespace plenora
