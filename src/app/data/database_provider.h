#pragma once

#include "data/app_database.h"
#include "platform/state/provider.h"

namespace plenora {

// The one AppDatabase of the container: made on first read (the file opens later, at the
// first statement), shared by every reader, closed when the container disposes it.
extern const platform::Provider<AppDatabase*> databaseProvider;

}  // namespace plenora
