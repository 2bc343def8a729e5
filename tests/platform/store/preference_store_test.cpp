/*
 * Tests PreferenceStore, a JSON-file key-value store. Typed setters write the file and return
 * false when that fails, keeping the value in memory. A new store on the same path reads values
 * back with their types. A corrupt or oversized file is moved aside with a log line, and the store
 * starts empty. TempDir gives each test its own folder, and LogCapture gathers log lines while it
 * is alive.
 */
#include "platform/store/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace plenora;
using namespace plenora::platform;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(PreferenceStoreTest, ValuesRoundTripThroughTheFileWithTheirTypes)
{
    test::TempDir dir;
    // The sub folder does not exist yet; the first successful save must create it.
    const QString path = dir.file(QStringLiteral("sub/preferences.json"));  // folder made on save
    {
        PreferenceStore store(path);
        EXPECT_TRUE(store.setBool(QStringLiteral("timeless_mode_enabled"), false));
        EXPECT_TRUE(store.setString(QStringLiteral("auth_mode"), QStringLiteral("guest ñ ☀")));
        // This is 2^53 + 1, which a double cannot hold exactly, so reading back the same number
        // shows integers are kept exact.
        EXPECT_TRUE(store.setInt(QStringLiteral("update_available_build"), 9007199254740993LL));
        EXPECT_TRUE(store.setStringList(QStringLiteral("learn_study_topics"),
                                        {QStringLiteral("Fotosíntesis"), QString()}));
        EXPECT_TRUE(store.setInt(QStringLiteral("gone"), 1));
        // The key was saved before removal, so its absence in the new store shows the removal was
        // saved too.
        EXPECT_TRUE(store.remove(QStringLiteral("gone")));
    }
    PreferenceStore again(path);
    EXPECT_EQ(again.getBool(QStringLiteral("timeless_mode_enabled")), false);
    EXPECT_EQ(again.getString(QStringLiteral("auth_mode")), QStringLiteral("guest ñ ☀"));
    EXPECT_EQ(again.getInt(QStringLiteral("update_available_build")), 9007199254740993LL);
    EXPECT_EQ(again.getStringList(QStringLiteral("learn_study_topics")),
              (QStringList{QStringLiteral("Fotosíntesis"), QString()}));
    EXPECT_FALSE(again.containsKey(QStringLiteral("gone")));
    // The remaining keys come back in the order they were first set.
    EXPECT_EQ(again.keys(), (QStringList{QStringLiteral("timeless_mode_enabled"), QStringLiteral("auth_mode"),
                                         QStringLiteral("update_available_build"),
                                         QStringLiteral("learn_study_topics")}));
    // A key read as another type gives none rather than a converted value.
    EXPECT_EQ(again.getInt(QStringLiteral("auth_mode")), std::nullopt);
    EXPECT_EQ(again.getString(QStringLiteral("timeless_mode_enabled")), std::nullopt);
    EXPECT_EQ(again.getBool(QStringLiteral("missing")), std::nullopt);
    // Saved atomically: nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("sub"))).entryList(QDir::Files), QStringList{QStringLiteral("preferences.json")});
}

TEST(PreferenceStoreTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty)
{
    // The last is a valid object nested 100,000 deep, which would overflow the stack on a save.
    const QList<QByteArray> cases{"{\"auth_mode\": \"gue", "[1, 2, 3]", "\xff\xfe garbage", "",
                                  QByteArray("{\"a\":").repeated(100000) + "1" + QByteArray("}").repeated(100000)};
    for (const QByteArray& bytes : cases) {
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("preferences.json"));
        writeAll(path, bytes);
        test::LogCapture log;
        PreferenceStore store(path);
        EXPECT_TRUE(store.keys().isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("Preferencias dañadas"))) << bytes.toStdString();
        // Exactly one backup with the corrupt- prefix is expected, holding the original bytes
        // unchanged.
        const QStringList backups = QDir(dir.path()).entryList({QStringLiteral("preferences.json.corrupt-*")});
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(readAll(dir.file(backups.first())), bytes);  // nothing the user had is lost
        // After setting the file aside, the store can still save to the original path, and a fresh
        // store reads the value back.
        EXPECT_TRUE(store.setBool(QStringLiteral("k"), true));
        EXPECT_EQ(PreferenceStore(path).getBool(QStringLiteral("k")), true);
    }
}

// A file past the size limit is not read at all: it would hold up the start. It is set aside byte
// for byte, said in the log, and the store starts empty with a file of its own.
TEST(PreferenceStoreTest, AFileTooLargeToReadIsSetAsideUnread)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("preferences.json"));
    // The padding alone is kMaxFileBytes long, so the JSON around it pushes the file past the
    // limit.
    const QByteArray bytes = "{\"auth_mode\": \"guest\", \"big\": \"" + QByteArray(PreferenceStore::kMaxFileBytes, 'x') + "\"}";
    writeAll(path, bytes);
    test::LogCapture log;
    PreferenceStore store(path);
    EXPECT_TRUE(store.keys().isEmpty());
    // The store reports that it set the file aside for size, and where it put it.
    EXPECT_TRUE(store.setAsideForSize());
    EXPECT_TRUE(log.contains(QStringLiteral("Preferencias demasiado grandes"))) << log.lines().join('\n').toStdString();
    const QStringList backups = QDir(dir.path()).entryList({QStringLiteral("preferences.json.too-large-*")});
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(store.setAsidePath(), dir.file(backups.first()));
    EXPECT_EQ(readAll(dir.file(backups.first())), bytes);
    EXPECT_TRUE(store.setBool(QStringLiteral("k"), true));
    EXPECT_EQ(PreferenceStore(path).getBool(QStringLiteral("k")), true);
}

TEST(PreferenceStoreTest, AnUnwritableFileKeepsTheValueInMemoryAndSaysSo)
{
    test::TempDir dir;
    const QString blocker = dir.file(QStringLiteral("file"));
    writeAll(blocker, "x");
    // The parent is a regular file, so the folder cannot be made and every save fails.
    PreferenceStore store(blocker + QStringLiteral("/preferences.json"));  // parent is a file
    // Created after the store, so it captures only the lines from the failed save.
    test::LogCapture log;
    EXPECT_FALSE(store.setString(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(store.getString(QStringLiteral("a")), QStringLiteral("b"));
    EXPECT_FALSE(log.lines().isEmpty());
}

TEST(PreferenceStoreTest, SharedStoreLivesInTheGivenPlace)
{
    test::TempDir dir;
    PreferenceStore::setSharedPathForTesting(dir.file(QStringLiteral("p.json")));
    PreferenceStore::shared().setInt(QStringLiteral("n"), 3);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("p.json"))));
    // Cleared so that shared() no longer uses this test's path.
    PreferenceStore::setSharedPathForTesting({});
}

}  // namespace
