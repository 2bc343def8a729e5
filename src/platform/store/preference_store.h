#pragma once

#include <QString>
#include <QStringList>

#include "platform/system/ordered_json.h"

#include <memory>
#include <optional>

namespace plenora::platform {

// The user's choices: text, integer, boolean and string-list values under string keys, kept as
// one JSON file and saved atomically after every change (a crash leaves the old or the new file,
// never half of one). A file that cannot be read as a JSON object is moved aside as
// "<name>.corrupt-<time>" and the store starts empty, with a debug line saying so. So is a file
// larger than kMaxFileBytes, unread (as "<name>.too-large-<time>"): the program writes a few
// kilobytes there, and a file far larger would hold up the start while it is read.

// A read of a key holding another type gives none. UI thread only.
class PreferenceStore {
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    explicit PreferenceStore(QString filePath);

    // The store of the running program: "preferences.json" in the application-support folder.
    static PreferenceStore& shared();
    // Tests: points shared() at another file (none: back to the default place).
    static void setSharedPathForTesting(const QString& filePath);

    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;
    bool containsKey(const QString& key) const;
    QStringList keys() const;

    // Each gives whether the file was saved; the value is kept in memory either way.
    bool setString(const QString& key, const QString& value);
    bool setInt(const QString& key, qint64 value);
    bool setBool(const QString& key, bool value);
    bool setStringList(const QString& key, const QStringList& value);
    bool remove(const QString& key);
    bool clear();

    const QString& filePath() const { return path_; }
    // Where the last file that could not be read was moved aside, byte for byte; none when the
    // file read well (or could not be moved).
    const std::optional<QString>& setAsidePath() const { return setAside_; }
    // Whether that file was set aside for its size (unread) rather than for what it holds.
    bool setAsideForSize() const { return setAsideForSize_; }
    // Re-reads the file (another store object may have written it).
    void reload();

private:
    bool set(const QString& key, platform::OrderedJson value);
    bool save() const;
    const platform::OrderedJson* find(const QString& key) const;

    QString path_;
    platform::OrderedJson values_;
    std::optional<QString> setAside_;
    bool setAsideForSize_ = false;
};

}  // namespace plenora::platform
