// config.local.json: the start-up's reading of the configuration file, from a real file in the
// first place it looks (the working folder).
#include "fuzz_support.h"

#include "core/config/runtime_config.h"
#include "platform/system/folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    static QTemporaryDir root;
    QDir().mkpath(root.filePath(QStringLiteral("w1/w2/w3")));
    QDir::setCurrent(root.filePath(QStringLiteral("w1/w2/w3")));
    platform::Folders::setExecutableDirForTesting(root.filePath(QStringLiteral("exe")));
    platform::Folders::setAppSupportForTesting(root.filePath(QStringLiteral("support")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(QStringLiteral("config.local.json"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(fuzz::bytes(data, size));
    }
    RuntimeConfig::resetForTesting();
    fuzz::run(RuntimeConfig::load());
    return 0;
}
