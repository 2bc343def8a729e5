// The built program, run as a user would start it: from another working folder, on the
// offscreen platform. What it does is read from its standard error and its exit status.
#include "support/await.h"
#include "support/temp_dir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using plenora::test::waitUntil;

const QString kOut = QStringLiteral(PLENORA_TEST_OUT_DIR);

struct ProgramRun {
    QProcess process;
    QByteArray err;

    void start(const QString& program, const QStringList& arguments = {}, const QString& home = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!home.isEmpty()) {
            env.insert(QStringLiteral("HOME"), home);
            env.remove(QStringLiteral("XDG_DATA_HOME"));
            env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        }
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QStringLiteral("/"));
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { err += process.readAllStandardError(); });
        process.start(program, arguments);
    }
    bool finished() { return waitUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(20)); }
};

TEST(PlenoraProgram, StartedFromRootShowsItsWindowAndEndsWithZeroWhenClosed)
{
    ProgramRun run;
    run.start(kOut + QStringLiteral("/plenora"), {QStringLiteral("a"), QStringLiteral("ü")});
    ASSERT_TRUE(waitUntil([&] { return run.err.contains("plenora: first frame shown"); }, std::chrono::seconds(20)))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("lumen:")) << run.err.toStdString();
    // A session that ends sends SIGTERM: the window closes as if the user closed it.
    run.process.terminate();
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 0) << run.err.toStdString();
}

// A UI thread that never comes back to its event loop does not keep the program from ending: a
// session's SIGTERM still ends it, after the grace the window has to close by itself.
TEST(PlenoraProgram, ASignalEndsItEvenWhileItsUiThreadNeverReturns)
{
    plenora::test::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data/lumen_assets")));
    for (const QString& name : {QStringLiteral("plenora"), QStringLiteral("liblumen.so"),
                                QStringLiteral("libplenora_native_plugins.so"),
                                QStringLiteral("libplenora_native_plugins_network.so")}) {
        ASSERT_TRUE(QFile::copy(kOut + QLatin1Char('/') + name, dir.file(name))) << name.toStdString();
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMEN_TEST_MODULE), dir.file(QStringLiteral("data/app.so"))));
    QFile::setPermissions(dir.file(QStringLiteral("plenora")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ProgramRun run;
    run.start(dir.file(QStringLiteral("plenora")), {QStringLiteral("busy")});
    ASSERT_TRUE(waitUntil([&] { return run.err.contains("plenora: first frame shown"); }, std::chrono::seconds(20)))
        << run.err.toStdString();
    QThread::msleep(600);  // the module's handler has begun
    run.process.terminate();
    ASSERT_TRUE(run.finished()) << run.err.toStdString();
    run.err += run.process.readAllStandardError();
    EXPECT_EQ(run.process.exitStatus(), QProcess::CrashExit);  // ended by the signal itself
    EXPECT_TRUE(run.err.contains("plenora: the window did not close in time after a signal; ending now"))
        << run.err.toStdString();
}

// Whether something listens on the local channel a later start knocks on, for the data folder
// of the given home (the name is what programs of every version knock on).
bool channelAnswers(const QString& home)
{
    const QByteArray folder = QDir(home + QStringLiteral("/.local/share/com.plenora/plenora")).absolutePath().toUtf8();
    const QString name = QStringLiteral("plenora-") +
        QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(200);
}

// The channel needs the network libraries, which the program loads once its window is up; a
// second start on the same data then knocks on it and ends.
TEST(PlenoraProgram, OnceItsWindowIsUpASecondStartOnItsDataFindsItsChannelAndEnds)
{
    plenora::test::TempDir home;
    ProgramRun first;
    first.start(kOut + QStringLiteral("/plenora"), {}, home.path());
    ASSERT_TRUE(waitUntil([&] { return first.err.contains("plenora: first frame shown"); }, std::chrono::seconds(20)))
        << first.err.toStdString();
    EXPECT_TRUE(waitUntil([&] { return channelAnswers(home.path()); }, std::chrono::seconds(10)));

    ProgramRun second;
    second.start(kOut + QStringLiteral("/plenora"), {}, home.path());
    ASSERT_TRUE(second.finished());
    second.err += second.process.readAllStandardError();
    EXPECT_EQ(second.process.exitStatus(), QProcess::NormalExit) << second.err.toStdString();
    EXPECT_EQ(second.process.exitCode(), 1) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("Plenora ya está abierto con estos datos")) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains("cannot load")) << second.err.toStdString();

    EXPECT_EQ(first.process.state(), QProcess::Running);
    first.process.terminate();
    ASSERT_TRUE(first.finished());
    EXPECT_EQ(first.process.exitCode(), 0) << first.err.toStdString();
}

// A data file that is not a database: the program still comes up (its window says what is wrong,
// its log names the file), keeps running, and leaves the file as it was.
TEST(PlenoraProgram, WithADamagedDataFileItComesUpSaysSoAndLeavesTheFileAlone)
{
    plenora::test::TempDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const QString data = home.file(QStringLiteral("Documents/plenora.sqlite"));
    const QByteArray text = QByteArray("Lista de la compra: pan, leche.\n").repeated(300);
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    ProgramRun run;
    run.start(kOut + QStringLiteral("/plenora"), {}, home.path());
    ASSERT_TRUE(waitUntil([&] { return run.err.contains("plenora: first frame shown"); }, std::chrono::seconds(20)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Se muestra que los datos no se pueden abrir («%1»): El archivo no es "
                                                "una base de datos de Plenora")
                                     .arg(data)
                                     .toUtf8()))
        << run.err.toStdString();
    EXPECT_EQ(run.process.state(), QProcess::Running);
    run.process.terminate();
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.process.exitCode(), 0) << run.err.toStdString();
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

// A program folder whose network modules are missing (a damaged installation): the program still
// comes up on its local data, says what it lacks once its window is up, and keeps running.
TEST(PlenoraProgram, WithoutItsNetworkModulesItStillComesUpAndSaysWhatItLacks)
{
    plenora::test::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data")));
    for (const QString& name : {QStringLiteral("plenora"), QStringLiteral("liblumen.so"),
                                QStringLiteral("libplenora_native_plugins.so"), QStringLiteral("data/app.so")}) {
        ASSERT_TRUE(QFile::copy(kOut + QLatin1Char('/') + name, dir.file(name))) << name.toStdString();
    }
    ASSERT_TRUE(QFile::link(kOut + QStringLiteral("/data/lumen_assets"), dir.file(QStringLiteral("data/lumen_assets"))));
    QFile::setPermissions(dir.file(QStringLiteral("plenora")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    plenora::test::TempDir home;
    ProgramRun run;
    run.start(dir.file(QStringLiteral("plenora")), {}, home.path());
    ASSERT_TRUE(waitUntil([&] { return run.err.contains("network services are off"); }, std::chrono::seconds(20)))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("plenora: first frame shown")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("cannot load " + dir.file(QStringLiteral("data/network.so")).toUtf8()))
        << run.err.toStdString();
    EXPECT_EQ(run.process.state(), QProcess::Running);
    run.process.terminate();
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.process.exitCode(), 0) << run.err.toStdString();
}

// A program folder without one of the pieces the program loads at start: it ends with 1 and
// says which piece and why, before any frame is shown.
TEST(PlenoraProgram, WithoutItsAppModuleOrItsNativePluginsEndsWithOneAndSaysWhy)
{
    const struct {
        const char* leftOut;
        bool testAppModule;       // data/app.so is the engine tests' small app module
        const char* expected;     // the line's start; the missing file's path follows
        const char* missingFile;  // in the program folder
    } cases[] = {
        {"app module", false, "lumen: the app module is missing: ", "data/app.so"},
        {"native plugins", true, "plenora: cannot load the native plugins ", "libplenora_native_plugins.so"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftOut);
        plenora::test::TempDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data/lumen_assets")));
        // The program and the engine, from the build's program folder.
        for (const QString& name : {QStringLiteral("plenora"), QStringLiteral("liblumen.so")}) {
            ASSERT_TRUE(QFile::copy(kOut + QLatin1Char('/') + name, dir.file(name))) << name.toStdString();
        }
        if (c.testAppModule) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(LUMEN_TEST_MODULE), dir.file(QStringLiteral("data/app.so"))));
        }
        QFile::setPermissions(dir.file(QStringLiteral("plenora")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ProgramRun run;
        run.start(dir.file(QStringLiteral("plenora")), {QStringLiteral("root")});
        ASSERT_TRUE(run.finished());
        run.err += run.process.readAllStandardError();
        EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process.exitCode(), 1);
        const QString expected = QString::fromUtf8(c.expected) + dir.file(QString::fromUtf8(c.missingFile));
        EXPECT_TRUE(run.err.contains(expected.toUtf8())) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("plenora: the window's view could not be created")) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("first frame shown"));
    }
}

}  // namespace
