#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <unistd.h>

namespace plenora::test {

// Makes a file read-only while it lives, then writable again. As root the permission bits do not
// stop a write; the immutable flag does (ok() is false where it cannot be set).
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(QString path) : path_(std::move(path)), root_(::geteuid() == 0)
    {
        if (root_) {
            ok_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path_}) == 0;
        } else {
            ok_ = QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup);
        }
    }
    ~ReadOnlyFile()
    {
        if (root_) {
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path_});
        }
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool ok() const { return ok_; }

private:
    QString path_;
    bool root_;
    bool ok_ = false;
};

}  // namespace plenora::test
