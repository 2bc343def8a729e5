// A picture the user picks from their files, as the picker stores its copy (decoded at most
// 1200 wide and encoded again) and as the vision board shows it (cut to its 160 x 100 tile).
// Run under libFuzzer's memory limits (picked_image_fuzz.options): no file may make the program
// ask for more than the decoding limit in one allocation.
#include "fuzz_support.h"

#include "platform/system/failure.h"
#include "platform/system/image_picker.h"
#include "platform/system/image_reading.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

using namespace plenora;

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    folder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = folder->filePath(QStringLiteral("elegida"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString copies = folder->filePath(QStringLiteral("copias"));
    try {
        const QString copy = platform::ImagePicker::storeCopy(source, copies, {.maxWidth = 1200, .imageQuality = 85});
        if (QImageReader(copy).size().width() > 1200) {
            __builtin_trap();  // the copy is never wider than asked
        }
    } catch (const Failure&) {
        // "No se pudo leer la imagen elegida." and the like: the sheet says so.
    }
    QImageReader reader(source);
    const QImage tile = platform::readImageCover(reader, QSize(160, 100));
    if (!tile.isNull() && tile.size() != QSize(160, 100)) {
        __builtin_trap();  // a tile is exactly its box
    }
    QDir(copies).removeRecursively();
    return 0;
}
