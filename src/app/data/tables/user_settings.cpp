/*
 * Expands the shared table macros over the user_settings column list to define the table's row,
 * write-companion and descriptor types.
 */
#include "data/tables/user_settings.h"

namespace plenora {

PLENORA_DEFINE_ROW(UserSetting, PLENORA_USER_SETTINGS_COLUMNS)
PLENORA_DEFINE_COMPANION(UserSettingsCompanion, PLENORA_USER_SETTINGS_COLUMNS, withRowId)
PLENORA_DEFINE_DESCRIPTOR(UserSettingsTable, UserSettings, UserSetting, UserSettingsCompanion, PLENORA_USER_SETTINGS_COLUMNS, "user_settings")

}  // namespace plenora
