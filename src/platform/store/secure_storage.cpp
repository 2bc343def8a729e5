/*
 * Keeps secrets in the system's keychain under one service name, or in a map for tests. On Windows
 * each call goes straight to the credential store, and a failed call becomes a Failure carrying
 * the store's reason. Elsewhere calls go to the keychain entries the network stack makes for the
 * service. Each write of a key other than the index also records the key's name in a
 * newline-separated index entry, which clearAll reads to remove each named key and then the index
 * itself. The memory store throws on every call while it is set failing.
 */
#include "platform/store/secure_storage.h"

#include "platform/system/debug_log.h"
#include "platform/system/failure.h"

#if defined(_WIN32)
#include "platform/windows/credential_store.h"
#else
#include "platform/net/network_stack.h"
#endif

namespace plenora::platform {

#if defined(_WIN32)

// The Windows credential store of the signed-in user, under "<service>/<key>".
KeychainSecureStorage::KeychainSecureStorage(QString service) : service_(std::move(service)) {}

KeychainSecureStorage::~KeychainSecureStorage() = default;

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key)
{
    // Only a failed call raises; a successful one hands back whatever value the credential store
    // gave.
    windows::CredentialResult r = windows::readCredential(service_, key);
    if (!r.ok) {
        throw Failure(QStringLiteral("Almacén seguro no disponible: ") + r.error);
    }
    co_return std::move(r.value);
}

QCoro::Task<void> KeychainSecureStorage::write(QString key, QString value)
{
    const windows::CredentialResult r = windows::writeCredential(service_, key, value);
    if (!r.ok) {
        throw Failure(QStringLiteral("Almacén seguro no disponible: ") + r.error);
    }
    co_return;
}

QCoro::Task<void> KeychainSecureStorage::remove(QString key)
{
    const windows::CredentialResult r = windows::deleteCredential(service_, key);
    if (!r.ok) {
        throw Failure(QStringLiteral("Almacén seguro no disponible: ") + r.error);
    }
    co_return;
}

QCoro::Task<void> KeychainSecureStorage::clearAll()
{
    const windows::CredentialResult r = windows::deleteAllCredentials(service_);
    if (!r.ok) {
        throw Failure(QStringLiteral("Almacén seguro no disponible: ") + r.error);
    }
    co_return;
}

#else

namespace {
// The index entry holds the names of the other keys written, one per line.
const QString kIndexKey = QStringLiteral("__plenora_keys__");
}  // namespace

KeychainSecureStorage::KeychainSecureStorage(QString service) : service_(std::move(service)) {}

KeychainSecureStorage::~KeychainSecureStorage() = default;

KeychainEntries& KeychainSecureStorage::entries()
{
    // Made at the first call rather than in the constructor, so building a store touches no
    // keychain until a value is read, written or removed.
    if (!entries_) {
        entries_ = networkStack().keychain(service_);
    }
    return *entries_;
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key)
{
    // Not a coroutine itself: it hands back the entries' own task, so a failure surfaces when the
    // caller awaits it.
    return entries().read(std::move(key));
}

QCoro::Task<void> KeychainSecureStorage::write(QString key, QString value)
{
    // The value is written before its name goes into the index, so a failed write leaves the index
    // unchanged.
    co_await entries().write(key, std::move(value));
    // writeIndex comes back through this method; skipping the index key here keeps that write from
    // indexing itself and recursing.
    if (key != kIndexKey) {
        // Example: with the index holding "a\nb", writing "b" again changes nothing, and writing
        // "c" rewrites the index as "a\nb\nc".
        QStringList keys = co_await readIndex();
        if (!keys.contains(key)) {
            keys.append(key);
            co_await writeIndex(keys);
        }
    }
}

QCoro::Task<void> KeychainSecureStorage::remove(QString key)
{
    return entries().remove(std::move(key));
}

QCoro::Task<void> KeychainSecureStorage::clearAll()
{
    QStringList keys;
    try {
        keys = co_await readIndex();
    } catch (const Failure& f) {
        // No reachable keychain (no secret service on this desktop): nothing can have been
        // stored in it, so there is nothing to clear. The reason goes to the log, never a value.
        debugLog(QStringLiteral("Almacén seguro: nada que borrar (") + f.message() + QLatin1Char(')'));
        co_return;
    }
    // Names are removed in order; a failure on any of them propagates, leaving that key, the ones
    // after it and the index in place.
    for (const QString& key : keys) {
        co_await remove(key);
    }
    // The index goes last, so until every named key is gone a later clearAll can still find the
    // rest.
    co_await remove(kIndexKey);
}

QCoro::Task<QStringList> KeychainSecureStorage::readIndex()
{
    const auto text = co_await read(kIndexKey);
    // A missing index and an empty one both mean no key has been recorded.
    if (!text || text->isEmpty()) {
        co_return QStringList{};
    }
    // Empty parts are dropped, so a trailing or doubled newline adds no blank key name.
    co_return text->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QCoro::Task<void> KeychainSecureStorage::writeIndex(QStringList keys)
{
    co_await write(kIndexKey, keys.join(QLatin1Char('\n')));
}

#endif

void MemorySecureStorage::check() const
{
    // Every call checks first, so while setFailing(true) holds nothing is read or changed.
    if (failing_) {
        throw Failure(QStringLiteral("Almacén seguro no disponible"));
    }
}

QCoro::Task<std::optional<QString>> MemorySecureStorage::read(QString key)
{
    check();
    auto it = values_.find(key);
    // An absent key gives none, not an empty string.
    co_return it == values_.end() ? std::nullopt : std::optional<QString>(it->second);
}

QCoro::Task<void> MemorySecureStorage::write(QString key, QString value)
{
    check();
    values_[key] = value;
    co_return;
}

QCoro::Task<void> MemorySecureStorage::remove(QString key)
{
    check();
    values_.erase(key);
    co_return;
}

QCoro::Task<void> MemorySecureStorage::clearAll()
{
    check();
    values_.clear();
    co_return;
}

}  // namespace plenora::platform
