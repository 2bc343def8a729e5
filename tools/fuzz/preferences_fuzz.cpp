// preferences.json: the preference store reading its file (one it cannot read is set aside).
#include "fuzz_support.h"

#include "platform/store/preference_store.h"

#include <QFile>
#include <QTemporaryDir>

using namespace plenora;

namespace {
// One temporary folder serves every input; each input overwrites the same preferences.json inside
// it, so nothing but the set-aside copy can pile up.
QTemporaryDir* root = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    root = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = root->filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        // A file that cannot be opened skips the input instead of aborting the run.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(fuzz::bytes(data, size));
    }
    platform::PreferenceStore store(path);
    // Every key goes through all four typed getters, so a value of any JSON type meets each read,
    // not just the one that matches.
    for (const QString& key : store.keys()) {
        (void)store.getString(key);
        (void)store.getInt(key);
        (void)store.getBool(key);
        (void)store.getStringList(key);
    }
    // A file the store set aside is deleted here, so the folder does not fill up over many inputs.
    if (store.setAsidePath()) {
        QFile::remove(*store.setAsidePath());
    }
    return 0;
}
