/*
 * Checks that the provider hands out one AppDatabase per container, that the file appears only
 * once the first statement runs, and that destroying the container closes the database and removes
 * its write-ahead log. SetUp points the documents folder at a temporary directory, which is where
 * the file is looked for.
 */
#include "data/database_provider.h"

#include "platform/system/folders.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace plenora::test {
namespace {

class DatabaseProvider : public AppTest {
protected:
    void SetUp() override { platform::Folders::setDocumentsForTesting(dir.path()); }
    QString file() const { return dir.file(QStringLiteral("plenora.sqlite")); }
};

TEST_F(DatabaseProvider, SharesOneDatabaseThatOpensAtTheFirstStatementAndClosesWithTheContainer)
{
    auto container = std::make_unique<platform::ProviderContainer>();
    AppDatabase* db = container->read(databaseProvider);
    EXPECT_EQ(container->read(databaseProvider), db);
    EXPECT_FALSE(QFile::exists(file())) << "the file was opened before any statement";

    await(db->insert(db->goals(), GoalsCompanion::insert(QStringLiteral("g"), QStringLiteral("u"),
                                                         QDateTime::currentDateTime(), QStringLiteral("pending"),
                                                         QStringLiteral("Correr"))));
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_TRUE(QFile::exists(file() + QStringLiteral("-wal")));

    // QPointer turns null once the database object is destroyed, which can happen after reset
    // returns, hence the wait.
    QPointer<AppDatabase> watched(db);
    container.reset();
    // The last connection to close removes the write-ahead log.
    EXPECT_TRUE(waitUntil([&watched] { return watched.isNull(); }));
    EXPECT_FALSE(QFile::exists(file() + QStringLiteral("-wal")));
}

}  // namespace
}  // namespace plenora::test
