#pragma once
// The canvas_pages table: note and canvas pages (and the reflection page).

#include "data/tables/sync_columns.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of canvas_pages.
class CanvasPage final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(CanvasPage, PLENORA_CANVAS_PAGES_COLUMNS)
};

// A write to canvas_pages: each slot absent or present.
struct CanvasPagesCompanion {
    PLENORA_COMPANION_MEMBERS(CanvasPagesCompanion, PLENORA_CANVAS_PAGES_COLUMNS, withRowId)
};

class CanvasPages : public SyncColumns {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_CANVAS_PAGES_COLUMNS, PLENORA_CANVAS_PAGES_OWN)

protected:
    using SyncColumns::SyncColumns;
};

// The descriptor of canvas_pages.
class CanvasPagesTable final : public CanvasPages {
    PLENORA_DESCRIPTOR_MEMBERS(CanvasPagesTable, CanvasPage, CanvasPagesCompanion)
};

}  // namespace plenora
