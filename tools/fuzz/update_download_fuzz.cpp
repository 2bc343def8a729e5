// The installer download as the update reads and keeps it: the bytes under test give the answer's
// status, whether the manifest's digest is that of the answer, whether the installer starts, the
// manifest's file name and the downloaded body. What starts is always the body as downloaded,
// in a folder of its own under the temporary folder; nothing is left behind when it does not.
#include "fuzz_support.h"

#include "features/updates/update_manifest.h"
#include "features/updates/update_service.h"
#include "platform/system/process_launcher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace plenora;

namespace {

class RecordingLauncher : public platform::ProcessLauncher {
public:
    bool startDetached(const QString& program, const QStringList&) override
    {
        started = program;
        QFile file(program);
        startedBytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no se pudo leer)");
        return starts;
    }
    bool starts = true;
    QString started;
    QByteArray startedBytes;
};

QTemporaryDir* folder = nullptr;
std::shared_ptr<RecordingLauncher> launcher;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    folder = new QTemporaryDir();
    launcher = std::make_shared<RecordingLauncher>();
    platform::ProcessLauncher::install(launcher);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int status = fuzz::statusFrom(data, size);
    const uint8_t flags = size > 0 ? data[0] : 0;
    const size_t nameLength = size > 1 ? std::min<size_t>(data[1], size - 2) : 0;
    const QString name = size > 1 ? fuzz::text(data + 2, nameLength) : QString();
    const size_t skip = size > 1 ? 2 + nameLength : size;
    const QByteArray body = fuzz::bytes(data + skip, size - skip);

    const QString base = folder->filePath(QStringLiteral("tmp"));
    QDir(base).removeRecursively();
    QDir().mkpath(base);
    UpdateManifest manifest;
    manifest.version = QStringLiteral("9.0.0+90");
    manifest.build = 90;
    PlatformRelease release;
    release.url = QStringLiteral("https://updates.example.com/plenora-setup.exe");
    release.sha256 = (flags & 1) ? QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex())
                                 : QStringLiteral("00");
    release.fileName = name;
    manifest.windows = release;
    launcher->starts = (flags & 2) != 0;
    launcher->started.clear();
    fuzz::answerWith(status, body);
    UpdateService service({.temporaryFolder = base});
    fuzz::run(service.downloadAndInstall(manifest));
    if (!launcher->started.isEmpty()) {
        const QFileInfo program(launcher->started);
        if (QFileInfo(program.absolutePath()).absolutePath() != QFileInfo(base).absoluteFilePath() ||
            launcher->startedBytes != body) {
            __builtin_trap();  // started from elsewhere, or not what was downloaded
        }
    }
    if (!launcher->starts &&
        !QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) {
        __builtin_trap();  // a failed start left its file behind
    }
    return 0;
}
