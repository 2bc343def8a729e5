/*
 * Defines the CanvasPage row, its companion with a row id and the canvas_pages descriptor from one
 * column list.
 */
#include "data/tables/canvas_pages.h"

namespace plenora {

PLENORA_DEFINE_ROW(CanvasPage, PLENORA_CANVAS_PAGES_COLUMNS)
PLENORA_DEFINE_COMPANION(CanvasPagesCompanion, PLENORA_CANVAS_PAGES_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(CanvasPagesTable, CanvasPages, CanvasPage, CanvasPagesCompanion, PLENORA_CANVAS_PAGES_COLUMNS, "canvas_pages")

}  // namespace plenora
