// A writer killed with SIGKILL at random moments loses no acknowledged write, never leaves a
// change without its queue entry (or an entry without its change), and leaves a sound file.
#include "file_inspector.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

namespace plenora::test {
namespace {

// Rounds of a writer killed wherever it is; its further arguments go to the child.
void killRounds(const QStringList& childArgs)
{
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/db_writer_child");
    ASSERT_TRUE(QFile::exists(child)) << child.toStdString();
    TempDir dir;
    const QString path = dir.file(QStringLiteral("plenora.sqlite"));
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(0, 150);

    QSet<QString> acknowledged;
    for (int round = 0; round < 20; ++round) {
        QProcess p;
        p.start(child, QStringList{path, QStringLiteral("r%1").arg(round)} + childArgs);
        ASSERT_TRUE(p.waitForStarted());
        QByteArray out;
        // Let it write for a while once it is writing, then kill it wherever it is.
        QElapsedTimer clock;
        clock.start();
        while (!out.contains("ack ") && clock.elapsed() < 20000) {
            p.waitForReadyRead(20);
            out += p.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("ack ")) << "round " << round << ": no write was acknowledged; stderr: "
                                          << p.readAllStandardError().toStdString();
        const int ms = pause(rng);
        clock.restart();
        while (clock.elapsed() < ms) {
            p.waitForReadyRead(1);
        }
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        out += p.readAllStandardOutput();
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("ack ")) {
                acknowledged.insert(QString::fromUtf8(line.mid(4)));
            }
        }

        FileInspector file(path);
        EXPECT_EQ(file.value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << "round " << round;
        const QStringList habitRows = file.column(QStringLiteral("SELECT id FROM habits"));
        const QStringList queueRows = file.column(QStringLiteral("SELECT entity_id FROM sync_queue"));
        const QSet<QString> habits(habitRows.begin(), habitRows.end());
        const QSet<QString> queued(queueRows.begin(), queueRows.end());
        for (const QString& id : acknowledged) {
            ASSERT_TRUE(habits.contains(id) && queued.contains(id)) << "round " << round << ": lost " << id.toStdString();
        }
        EXPECT_EQ(habits, queued) << "round " << round << ": a change and its queue entry parted";
    }
    EXPECT_GT(acknowledged.size(), 20);
}

TEST(KillSafety, AcknowledgedWritesSurviveSigkillAndTheFileStaysSound) { killRounds({}); }

// Rows large enough that the log soon passes the length at which a commit writes it back into
// the file: the kill often lands during that copy.
TEST(KillSafety, AKillWhileTheLogIsWrittenBackLosesNoAcknowledgedWrite) { killRounds({QStringLiteral("wide")}); }

}  // namespace
}  // namespace plenora::test
