/*
 * Defines only the game_sessions descriptor, with no row or companion type.
 */
#include "data/tables/game_sessions.h"

namespace plenora {

PLENORA_DEFINE_PLAIN_DESCRIPTOR(GameSessionsTable, GameSessions, PLENORA_GAME_SESSIONS_COLUMNS, "game_sessions")

}  // namespace plenora
