// The built program, run as a user would start it: from another working folder, on the
// offscreen platform. What it does is read from its standard error and its exit status.
#include "support/await.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using plenora::test::waitUntil;

const QString kOut = QStringLiteral(PLENORA_TEST_OUT_DIR);

struct ProgramRun {
    QProcess process;
    QByteArray err;

    void start(const QString& program, const QStringList& arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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

TEST(PlenoraProgram, WithoutItsAppModuleEndsWithOneAndSaysWhy)
{
    plenora::test::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data/lumen_assets")));
    for (const QString& name : {QStringLiteral("plenora"), QStringLiteral("liblumen.so")}) {
        ASSERT_TRUE(QFile::copy(kOut + QLatin1Char('/') + name, dir.file(name))) << name.toStdString();
    }
    QFile::setPermissions(dir.file(QStringLiteral("plenora")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ProgramRun run;
    run.start(dir.file(QStringLiteral("plenora")));
    ASSERT_TRUE(run.finished());
    run.err += run.process.readAllStandardError();
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 1);
    const QString expected = QStringLiteral("lumen: the app module is missing: ") + dir.file(QStringLiteral("data/app.so"));
    EXPECT_TRUE(run.err.contains(expected.toUtf8())) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("plenora: the window's view could not be created")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("first frame shown"));
}

}  // namespace
