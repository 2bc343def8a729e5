// Writes rows through the database's real write path until it is killed, printing "ack <id>"
// after each write has completed. Started by the kill test: db_writer_child <file> <run> [wide]
// (wide: each row carries 64 KB, so that the write-ahead log soon grows long enough to be
// written back into the file, again and again, while the writes go on).
#include "data/app_database.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>

namespace {

QCoro::Task<void> writeLoop(plenora::AppDatabase* db, QString run, QString title)
{
    for (int i = 0;; ++i) {
        const QString id = run + QLatin1Char('-') + QString::number(i);
        const QDateTime now = QDateTime::currentDateTime();
        // A change and its queue entry, written the way the repositories write them.
        co_await db->writeTogether(
            {plenora::AppDatabase::insertStatement(
                 db->habits(),
                 plenora::HabitsCompanion::insert(id, QStringLiteral("u"), now, QStringLiteral("pending"), title)),
             plenora::AppDatabase::insertStatement(
                 db->syncQueue(),
                 plenora::SyncQueueCompanion::insert(QStringLiteral("habits"), id, QStringLiteral("insert"), now))},
            {QStringLiteral("habits"), QStringLiteral("sync_queue")});
        const QByteArray line = "ack " + id.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Never outlive the test that started us.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: db_writer_child <file> <run>\n");
        return 2;
    }
    plenora::AppDatabase db(QString::fromLocal8Bit(argv[1]));
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    const bool wide = argc > 3 && std::strcmp(argv[3], "wide") == 0;
    auto loop = writeLoop(&db, QString::fromLocal8Bit(argv[2]),
                          wide ? QStringLiteral("Leer ").repeated(64 * 1024 / 5) : QStringLiteral("Leer"));
    return app.exec();
}
