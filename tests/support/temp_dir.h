#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace plenora::test {

// A folder that exists for one test and is removed with it.
class TempDir {
public:
    TempDir() : dir_(QDir::tempPath() + QStringLiteral("/plenora-test-XXXXXX")) {}
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private:
    QTemporaryDir dir_;
};

}  // namespace plenora::test
