// The data file as the real start-up meets it: damaged in each of the ways files get damaged,
// intact but read-only, on a full disk, in a folder that takes no file, or of a later version.
// What the window shows, and what becomes of the file.
#include "app.h"
#include "app/data/schema_fixture.h"
#include "core/config/app_config.h"
#include "core/config/runtime_config.h"
#include "core/notices/app_notices.h"
#include "core/theme/themed_label.h"
#include "data/app_database.h"
#include "data/database_problem.h"
#include "data/repositories/habit_repository.h"
#include "data/repositories/write_failures.h"
#include "database_problem_screen.h"
#include "features/auth/auth_primary_button.h"
#include "platform/net/instance_lock.h"
#include "platform/router/router_view.h"
#include "platform/store/preference_store.h"
#include "platform/system/folders.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "started_app_test.h"
#include "startup.h"
#include "support/await.h"
#include "support/read_only_file.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>


using namespace plenora;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under a folder with its bytes (the folder itself when it is a file).
QMap<QString, QByteArray> contentsOf(const QString& path)
{
    QMap<QString, QByteArray> out;
    if (QFileInfo(path).isFile()) {
        out.insert(path, bytesOf(path));
        return out;
    }
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        out.insert(file, bytesOf(file));
    }
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A guest's data file with a few hundred habits, closed; gives the first byte of the habits
// table's root page.
qint64 writeGuestData(const QString& path)
{
    AppDatabase db(path);
    for (int i = 0; i < 300; ++i) {
        test::await(db.insert(db.habits(), HabitsCompanion::insert(QString::number(i), QStringLiteral("local-guest-user"),
                                                                 QDateTime::currentDateTime(), QStringLiteral("pending"),
                                                                 QStringLiteral("Hábito %1 ").arg(i) + QString(150, QLatin1Char('x')))));
    }
    const platform::sql::ResultSet root =
        test::await(db.customSelect(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'habits'")));
    const platform::sql::ResultSet size = test::await(db.customSelect(QStringLiteral("PRAGMA page_size")));
    test::await(db.close());
    return (std::get<qint64>(root.at(0, 0)) - 1) * std::get<qint64>(size.at(0, 0));
}

using DatabaseTroubleTest = test::StartedAppTest;

TEST_F(DatabaseTroubleTest, AFileThatCannotBeReadIsSaidInTheWindowAndLeftAsItWas)
{
    const struct Case {
        const char* kind;
        std::function<void(const QString& path)> damage;
        const char* cause;  // a part of what the screen says is wrong
        bool opens;         // the file may open, and a page's read find the damage
    } cases[] = {
        {"truncated",
         [](const QString& path) {
             writeGuestData(path);
             QFile f(path);
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         "está dañado", true},
        {"random bytes",
         [](const QString& path) {
             QByteArray bytes(16384, '\0');
             QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
             writeFile(path, bytes);
         },
         "no es una base de datos de Plenora", false},
        {"a text file",
         [](const QString& path) { writeFile(path, QByteArray("Lista de la compra: pan, leche.\n").repeated(300)); },
         "no es una base de datos de Plenora", false},
        {"a folder in its place",
         [](const QString& path) {
             ASSERT_TRUE(QDir().mkpath(path));
             writeFile(QDir(path).filePath(QStringLiteral("nota.txt")), "no es una base de datos");
         },
         "hay una carpeta con el mismo nombre", false},
        {"one corrupt page",
         [](const QString& path) {
             const qint64 at = writeGuestData(path);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.seek(at));
             f.write(QByteArray(4096, '\xA5'));
         },
         "está dañado", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        freshFolders();
        c.damage(dataFile());
        const QMap<QString, QByteArray> before = contentsOf(dataFile());

        start();
        if (c.opens && !app->databaseProblem()) {
            router().go(QStringLiteral("/habitos"));  // the page that reads the damaged table
        }
        ASSERT_TRUE(test::waitUntil([&] { return app->databaseProblem() != nullptr; }));
        QApplication::processEvents();
        DatabaseProblemScreen* screen = app->databaseProblem();
        EXPECT_TRUE(screen->isVisible());
        EXPECT_EQ(screen->pathLabel()->text(), dataFile());
        EXPECT_TRUE(screen->causeLabel()->text().contains(QString::fromUtf8(c.cause)))
            << screen->causeLabel()->text().toStdString();
        EXPECT_FALSE(screen->adviceLabel()->text().isEmpty());
        EXPECT_TRUE(screen->untouchedLabel()->isVisible());  // true: the file is compared below
        // No page is left to look as if there were no data.
        EXPECT_EQ(app->findChild<platform::RouterView*>(), nullptr);
        EXPECT_FALSE(shows(QStringLiteral("hábitos activos")));

        // Trying again finds the same trouble, and still writes nothing.
        screen->retryButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return app->databaseProblem() && !app->databaseProblem()->retryButton()->isLoading(); }));
        if (c.opens) {
            router().go(QStringLiteral("/habitos"));
            ASSERT_TRUE(test::waitUntil([&] { return app->databaseProblem() != nullptr; }));
        }
        EXPECT_TRUE(app->databaseProblem()->causeLabel()->text().contains(QString::fromUtf8(c.cause)));
        app.reset();
        EXPECT_EQ(contentsOf(dataFile()), before) << "the file was changed";
    }
}

TEST_F(DatabaseTroubleTest, OnceTheFolderInItsPlaceIsGoneAnotherTryOpensThePages)
{
    ASSERT_TRUE(QDir().mkpath(dataFile()));
    start();
    ASSERT_NE(app->databaseProblem(), nullptr);
    ASSERT_TRUE(QDir(dataFile()).removeRecursively());
    app->databaseProblem()->retryButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return app->findChild<platform::RouterView*>() != nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(app->databaseProblem(), nullptr);
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/"));
    EXPECT_TRUE(QFileInfo(dataFile()).isFile());
}

TEST_F(DatabaseTroubleTest, AReadOnlyFileShowsItsDataAndRefusesEachWriteSayingWhy)
{
    writeGuestData(dataFile());
    {
        AppDatabase db(dataFile());
        test::await(db.customStatement(QStringLiteral("DELETE FROM habits WHERE id != '7'")));
        test::await(db.customStatement(QStringLiteral("UPDATE habits SET title = 'Leer' WHERE id = '7'")));
        test::await(db.close());
    }
    test::ReadOnlyFile readOnly(dataFile());
    if (!readOnly.ok()) {
        GTEST_SKIP() << "cannot make the file read-only here";
    }
    const QByteArray before = bytesOf(dataFile());
    QStringList failures;
    QObject::connect(&WriteFailures::instance(), &WriteFailures::failed, [&failures](const QString& m) { failures << m; });

    start();
    EXPECT_EQ(app->databaseProblem(), nullptr);
    // Said on the first page, once.
    platform::ui::SnackBar* bar = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        bar = platform::ui::SnackBar::of(app.get());
        return bar && bar->currentText().contains(QStringLiteral("solo para leer"));
    }));
    EXPECT_TRUE(bar->currentText().contains(dataFile()));
    EXPECT_FALSE(AppNotices::instance().hasPending());

    router().go(QStringLiteral("/habitos"));
    EXPECT_TRUE(test::waitUntil([&] { return shows(QStringLiteral("Leer")) && shows(QStringLiteral("1 hábitos activos")); }));

    EXPECT_ANY_THROW(test::await(app->container().read(habitRepositoryProvider)->addHabit(QStringLiteral("checkbox"),
                                                                                          QStringLiteral("Correr"))));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0], QStringLiteral("No se guardó el cambio: el archivo de tus datos es de solo lectura."));
    bar->hideCurrent();
    EXPECT_TRUE(test::waitUntil([&] { return bar->currentText() == failures[0]; }));
    app.reset();
    EXPECT_EQ(bytesOf(dataFile()), before);
}

// A file system of its own, a few MB, mounted over a folder while it lives (as root; ok() is
// false where no file system can be mounted). fill() takes what space is left.
class SmallDisk {
public:
    SmallDisk(QString path, const char* size) : path_(std::move(path))
    {
        const QByteArray options = QByteArray("size=") + size;
        ok_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (ok_) {
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return ok_; }
    void fill()
    {
        QFile f(filler());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (qint64 chunk : {qint64(1) << 16, qint64(4096), qint64(512)}) {
            const QByteArray bytes(chunk, 'x');
            while (f.write(bytes) == chunk) {
            }
        }
    }
    void free() { QFile::remove(filler()); }

private:
    QString filler() const { return QDir(path_).filePath(QStringLiteral("relleno.bin")); }
    QString path_;
    bool ok_ = false;
};

// The process acts as an ordinary user while it lives: as root, permission bits do not stop a
// write, so the folder is handed to "nobody" and the process takes that user's id; an ordinary
// user is bound by them already.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const QString& home)
    {
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        constexpr uid_t kNobody = 65534;
        QDirIterator it(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        bool owned = ::chown(QFile::encodeName(home).constData(), kNobody, kNobody) == 0;
        while (owned && it.hasNext()) {
            owned = ::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody) == 0;
        }
        switched_ = owned && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        ok_ = switched_;
    }
    ~AsOrdinaryUser()
    {
        if (switched_) {
            EXPECT_EQ(::seteuid(0), 0);
            EXPECT_EQ(::setegid(0), 0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool switched_ = false;
};

bool advisesACopy(const QString& advice) { return advice.contains(QStringLiteral("pon la copia")); }

TEST_F(DatabaseTroubleTest, AnIntactFileThatCannotBeOpenedIsSaidByItsCauseAndTheAdviceKeepsIt)
{
    // Full disk: only free space is missing; SQLite cannot size its shared-memory file.
    {
        SCOPED_TRACE("full disk");
        SmallDisk disk(dir->file(QStringLiteral("docs")), "2m");
        if (!disk.ok()) {
            GTEST_SKIP() << "no file system can be mounted here";
        }
        // Made beside it and copied in: its making takes more room than the file.
        const QString made = dir->file(QStringLiteral("made.sqlite"));
        writeGuestData(made);
        ASSERT_TRUE(QFile::copy(made, dataFile()));
        disk.fill();
        const QByteArray before = bytesOf(dataFile());
        start();
        ASSERT_TRUE(test::waitUntil([&] { return app->databaseProblem() != nullptr; }));
        QApplication::processEvents();
        DatabaseProblemScreen* screen = app->databaseProblem();
        EXPECT_TRUE(screen->causeLabel()->text().contains(QStringLiteral("No queda espacio libre en el disco")))
            << screen->causeLabel()->text().toStdString();
        EXPECT_FALSE(advisesACopy(screen->adviceLabel()->text())) << screen->adviceLabel()->text().toStdString();
        EXPECT_TRUE(screen->adviceLabel()->text().contains(QStringLiteral("Libera espacio")));
        EXPECT_TRUE(shows(QStringLiteral("Plenora no ha escrito nada en el archivo.")));
        EXPECT_EQ(bytesOf(dataFile()), before);
        // With space again, the same file opens with its data.
        disk.free();
        screen->retryButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return app->findChild<platform::RouterView*>() != nullptr; }));
        router().go(QStringLiteral("/habitos"));
        EXPECT_TRUE(test::waitUntil([&] { return shows(QStringLiteral("300 hábitos activos")); }));
        app.reset();
    }
    // A folder the user cannot write, with an intact file of this version in it (mode 644).
    {
        SCOPED_TRACE("read-only folder");
        freshFolders();
        writeGuestData(dataFile());
        const QString docs = dir->file(QStringLiteral("docs"));
        AsOrdinaryUser user(dir->path());
        if (!user.ok()) {
            GTEST_SKIP() << "cannot act as an ordinary user here";
        }
        ASSERT_TRUE(QFile::setPermissions(docs, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                    QFile::ReadOther | QFile::ExeOther));
        const QByteArray before = bytesOf(dataFile());
        start();
        ASSERT_TRUE(test::waitUntil([&] { return app->databaseProblem() != nullptr; }));
        QApplication::processEvents();
        DatabaseProblemScreen* screen = app->databaseProblem();
        const QString cause = screen->causeLabel()->text();
        EXPECT_TRUE(cause.contains(QStringLiteral("No se puede escribir en la carpeta"))) << cause.toStdString();
        EXPECT_TRUE(cause.contains(QDir::toNativeSeparators(docs))) << cause.toStdString();
        EXPECT_FALSE(cause.contains(QStringLiteral("otra versión")));
        const QString advice = screen->adviceLabel()->text();
        EXPECT_FALSE(advice.contains(QStringLiteral("Solo lectura"))) << advice.toStdString();
        EXPECT_FALSE(advisesACopy(advice));
        EXPECT_TRUE(shows(QStringLiteral("Plenora no ha escrito nada en el archivo.")));
        EXPECT_EQ(bytesOf(dataFile()), before);
        // Once the folder takes files again, the data shows.
        ASSERT_TRUE(QFile::setPermissions(docs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        screen->retryButton()->click();
        ASSERT_TRUE(test::waitUntil([&] { return app->findChild<platform::RouterView*>() != nullptr; }));
        router().go(QStringLiteral("/habitos"));
        EXPECT_TRUE(test::waitUntil([&] { return shows(QStringLiteral("300 hábitos activos")); }));
        app.reset();
    }
}

TEST_F(DatabaseTroubleTest, AFileOfALaterVersionThatCannotBeBroughtToThisOneIsSaidSoWithoutClaimingItUntouched)
{
    // Tables of the first version under a later version's number: the index step meets tables
    // that are not there, after it has made some indexes.
    test::writeFile(dataFile(), test::tablesOfVersion(1), 7);
    const qint64 sizeBefore = QFileInfo(dataFile()).size();
    start();
    ASSERT_TRUE(test::waitUntil([&] { return app->databaseProblem() != nullptr; }));
    QApplication::processEvents();
    DatabaseProblemScreen* screen = app->databaseProblem();
    ASSERT_NE(QFileInfo(dataFile()).size(), sizeBefore) << "the opening was expected to write";
    EXPECT_TRUE(screen->causeLabel()->text().contains(QStringLiteral("versión más nueva de Plenora")))
        << screen->causeLabel()->text().toStdString();
    EXPECT_FALSE(advisesACopy(screen->adviceLabel()->text()));
    EXPECT_FALSE(shows(QStringLiteral("Plenora no ha escrito nada")));
    // Another try changes nothing further, and still does not claim the file untouched.
    screen->retryButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !app->databaseProblem()->retryButton()->isLoading(); }));
    EXPECT_FALSE(shows(QStringLiteral("Plenora no ha escrito nada")));
}

TEST_F(DatabaseTroubleTest, OnlyAFileFoundDamagedIsAdvisedToBeReplacedWithACopy)
{
    // Every primary code, and the extended codes SQLite has of each, as the opening may meet them.
    for (int extended = 0; extended < 64; ++extended) {
        for (int primary = 0; primary < 32; ++primary) {
            platform::sql::Database::Trouble t;
            t.path = dataFile();
            t.code = primary | (extended << 8);
            const DatabaseProblem p = describeDatabaseTrouble(t);
            EXPECT_EQ(advisesACopy(p.advice), p.kind == DatabaseTroubleCause::damaged) << t.code;
            EXPECT_FALSE(p.cause.isEmpty()) << t.code;
        }
    }
}

}  // namespace
