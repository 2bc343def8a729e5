// A picture from the network (a recipe's photo) as the image cache takes it: the answer decoded,
// within its size bounds, and kept in the cache folder; every input is a new address.
#include "fuzz_support.h"

#include "shared/widgets/network_image_cache.h"

#include <QDir>
#include <QTemporaryDir>

using namespace plenora;

namespace {
QTemporaryDir* folder = nullptr;
int n = 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    folder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int status = fuzz::statusFrom(data, size);
    fuzz::answerWith(status, fuzz::bytes(data, size));
    auto cache = std::make_shared<NetworkImageCache>(folder->path());
    fuzz::run(cache->load(QStringLiteral("https://www.themealdb.com/images/%1.jpg").arg(++n)));
    // The cache stays small: each run starts from an empty folder.
    for (const QString& file : QDir(folder->path()).entryList(QDir::Files)) {
        QFile::remove(QDir(folder->path()).filePath(file));
    }
    return 0;
}
