#include "data/database_provider.h"

#include <QCoroTask>

namespace plenora {

namespace {

// Closes the database and frees it once the close has finished; nobody waits for it.
QCoro::Task<void> closeAndRelease(AppDatabase* db)
{
    co_await db->close();
    delete db;
}

AppDatabase* createDatabase(platform::Ref& ref)
{
    auto* db = new AppDatabase();
    ref.onDispose([db] { closeAndRelease(db); });
    return db;
}

}  // namespace

const platform::Provider<AppDatabase*> databaseProvider{"databaseProvider", &createDatabase};

}  // namespace plenora
