// The data file as the real start-up meets it: damaged in each of the ways files get damaged, or
// intact but read-only. What the window shows, and what becomes of the file.
#include "app.h"
#include "core/config/app_config.h"
#include "core/config/runtime_config.h"
#include "core/notices/app_notices.h"
#include "core/router/app_router.h"
#include "core/theme/themed_label.h"
#include "data/app_database.h"
#include "data/repositories/habit_repository.h"
#include "data/repositories/write_failures.h"
#include "database_problem_screen.h"
#include "features/auth/auth_primary_button.h"
#include "platform/net/instance_lock.h"
#include "platform/router/router_view.h"
#include "platform/store/preference_store.h"
#include "platform/system/folders.h"
#include "platform/ui/snack_bar.h"
#include "startup.h"
#include "support/await.h"
#include "support/read_only_file.h"
#include "support/temp_dir.h"
#include "started_app_test.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>

#include <gtest/gtest.h>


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

}  // namespace
