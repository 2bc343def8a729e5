#pragma once
// The user_settings table: per-user sync bookkeeping.

#include "platform/sql/table.h"
#include "data/tables/schema.h"
#include "data/tables/table_macros.h"

namespace plenora {

// One stored row of user_settings.
class UserSetting final : public platform::sql::DataClass {
    PLENORA_ROW_MEMBERS(UserSetting, PLENORA_USER_SETTINGS_COLUMNS)
};

// A write to user_settings: each slot absent or present.
struct UserSettingsCompanion {
    PLENORA_COMPANION_MEMBERS(UserSettingsCompanion, PLENORA_USER_SETTINGS_COLUMNS, withRowId)
};

class UserSettings : public platform::sql::Table {
    PLENORA_TABLE_CLASS_MEMBERS(PLENORA_USER_SETTINGS_COLUMNS, PLENORA_USER_SETTINGS_COLUMNS)

protected:
    using Table::Table;
};

// The descriptor of user_settings.
class UserSettingsTable final : public UserSettings {
    PLENORA_DESCRIPTOR_MEMBERS(UserSettingsTable, UserSetting, UserSettingsCompanion)
};

}  // namespace plenora
