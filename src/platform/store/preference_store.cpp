/*
 * Keeps preferences as a JSON object in memory. It is loaded from one file at construction and the
 * whole object is written back after every set, remove or clear. Getters give nullopt when the key
 * is missing or holds another type. Loading starts empty when the file is missing, unreadable, too
 * large or unparsable. The last two cases rename the file aside with a time suffix, so the next
 * save does not overwrite it. A process-wide instance is guarded by one mutex and made again
 * whenever its path changes.
 */
#include "platform/store/preference_store.h"

#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"
#include "platform/system/debug_log.h"
#include "platform/system/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>

namespace plenora::platform {


namespace {
// Shared by shared() and setSharedPathForTesting, so the path and the instance change together.
QMutex& sharedMutex()
{
    static QMutex m;
    return m;
}
QString& sharedPathOverride()
{
    static QString p;
    return p;
}
std::unique_ptr<PreferenceStore>& sharedStore()
{
    static std::unique_ptr<PreferenceStore> s;
    return s;
}
std::string key8(const QString& key) { return key.toStdString(); }
}  // namespace

PreferenceStore::PreferenceStore(QString filePath) : path_(std::move(filePath)), values_(OrderedJson::object())
{
    reload();
}

PreferenceStore& PreferenceStore::shared()
{
    QMutexLocker lock(&sharedMutex());
    // An empty override means the default file in the app support folder.
    QString path = sharedPathOverride();
    if (path.isEmpty()) {
        path = QDir(Folders::appSupport()).filePath(QStringLiteral("preferences.json"));
    }
    // Made on first use and again whenever the resolved path differs from the one the store was
    // opened on.
    if (!sharedStore() || sharedStore()->filePath() != path) {
        sharedStore() = std::make_unique<PreferenceStore>(path);
    }
    return *sharedStore();
}

void PreferenceStore::setSharedPathForTesting(const QString& filePath)
{
    QMutexLocker lock(&sharedMutex());
    sharedPathOverride() = filePath;
    // Dropped, so the next shared() reads the file afresh even when the path is unchanged.
    sharedStore().reset();
}

void PreferenceStore::reload()
{
    // Cleared first, so every early return below leaves an empty object.
    values_ = OrderedJson::object();
    QFile file(path_);
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        debugLog(QStringLiteral("Preferencias: no se pudo leer ") + path_ + QStringLiteral(": ") + file.errorString());
        return;
    }
    // The size is checked before reading, so a file over kMaxFileBytes is never parsed.
    const qint64 size = file.size();
    if (size > kMaxFileBytes) {
        file.close();
        // Kept as it is, unread; the store starts empty and writes a new file.
        const QString backup = path_ + QStringLiteral(".too-large-") + QString::number(Clock::nowMsecs());
        if (QFile::rename(path_, backup)) {
            setAside_ = backup;
            setAsideForSize_ = true;
            debugLog(QStringLiteral("Preferencias demasiado grandes (%1 bytes; el máximo es %2); copia guardada en ")
                         .arg(size)
                         .arg(kMaxFileBytes) +
                     backup + QStringLiteral(". Se empieza con preferencias vacías."));
        } else {
            debugLog(QStringLiteral("Preferencias demasiado grandes en ") + path_ +
                     QStringLiteral(" y no se pudieron apartar. Se empieza con preferencias vacías."));
        }
        return;
    }
    // Reads at most one byte past the limit, even if the file grew after the size check.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    file.close();
    // A parse failure and a valid top-level array or number both count as damaged.
    OrderedJson parsed = parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!parsed.is_discarded() && parsed.is_object()) {
        values_ = std::move(parsed);
        return;
    }
    // Keep the unreadable file for inspection; never overwrite what the user had.
    const QString backup = path_ + QStringLiteral(".corrupt-") +
        QString::number(Clock::nowMsecs());
    // If the rename fails, the store still goes on empty; setAside_ and setAsideForSize_ record
    // where the file went and why.
    if (QFile::rename(path_, backup)) {
        setAside_ = backup;
        setAsideForSize_ = false;
        debugLog(QStringLiteral("Preferencias dañadas; copia guardada en ") + backup +
                 QStringLiteral(". Se empieza con preferencias vacías."));
    } else {
        debugLog(QStringLiteral("Preferencias dañadas en ") + path_ +
                 QStringLiteral(" y no se pudieron apartar. Se empieza con preferencias vacías."));
    }
}

const OrderedJson* PreferenceStore::find(const QString& key) const
{
    auto it = values_.find(key8(key));
    // The pointer points into values_ and is valid only until the next change.
    return it == values_.end() ? nullptr : &*it;
}

std::optional<QString> PreferenceStore::getString(const QString& key) const
{
    const auto* v = find(key);
    if (!v || !v->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(v->get<std::string>());
}

std::optional<qint64> PreferenceStore::getInt(const QString& key) const
{
    const auto* v = find(key);
    // Only JSON integers count: 3.5 gives nullopt.
    if (!v || !v->is_number_integer()) {
        return std::nullopt;
    }
    return v->get<qint64>();
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const
{
    const auto* v = find(key);
    if (!v || !v->is_boolean()) {
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<QStringList> PreferenceStore::getStringList(const QString& key) const
{
    const auto* v = find(key);
    if (!v || !v->is_array()) {
        return std::nullopt;
    }
    QStringList out;
    // One non-string item makes the whole list absent: ["a", 1] gives nullopt, not ["a"].
    for (const auto& item : *v) {
        if (!item.is_string()) {
            return std::nullopt;
        }
        out.append(QString::fromStdString(item.get<std::string>()));
    }
    return out;
}

bool PreferenceStore::containsKey(const QString& key) const { return find(key) != nullptr; }

QStringList PreferenceStore::keys() const
{
    QStringList out;
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        out.append(QString::fromStdString(it.key()));
    }
    return out;
}

bool PreferenceStore::set(const QString& key, OrderedJson value)
{
    // The value in memory changes even when the save fails; the result reports only the write.
    values_[key8(key)] = std::move(value);
    return save();
}

bool PreferenceStore::setString(const QString& key, const QString& value) { return set(key, value.toStdString()); }
bool PreferenceStore::setInt(const QString& key, qint64 value) { return set(key, value); }
bool PreferenceStore::setBool(const QString& key, bool value) { return set(key, value); }

bool PreferenceStore::setStringList(const QString& key, const QStringList& value)
{
    OrderedJson arr = OrderedJson::array();
    for (const QString& s : value) {
        arr.push_back(s.toStdString());
    }
    return set(key, std::move(arr));
}

bool PreferenceStore::remove(const QString& key)
{
    values_.erase(key8(key));
    return save();
}

bool PreferenceStore::clear()
{
    values_ = OrderedJson::object();
    return save();
}

bool PreferenceStore::save() const
{
    const QFileInfo info(path_);
    // Creates any missing parent folders; an existing folder counts as success.
    if (!QDir().mkpath(info.absolutePath())) {
        debugLog(QStringLiteral("Preferencias: no se pudo crear la carpeta ") + info.absolutePath());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the previous file whole.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        debugLog(QStringLiteral("Preferencias: no se pudo escribir ") + path_ + QStringLiteral(": ") + file.errorString());
        return false;
    }
    const std::string text = values_.dump(2);
    file.write(text.data(), static_cast<qint64>(text.size()));
    // A failed write above also makes commit fail, so it is reported here.
    if (!file.commit()) {
        debugLog(QStringLiteral("Preferencias: no se pudo guardar ") + path_ + QStringLiteral(": ") + file.errorString());
        return false;
    }
    return true;
}

}  // namespace plenora::platform
