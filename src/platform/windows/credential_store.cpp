/*
 * Keeps a UTF-8 value as one or more generic Windows credentials named "<service>/<key>",
 * "<service>/<key>#1" and so on, each blob at most kPartSize bytes. The first part's comment
 * records the part count, which readCredential and deleteCredential read back through partsOf
 * before touching the other parts. writeCredential deletes the old parts first, so a shorter value
 * leaves none behind, and removes what it wrote when a write fails. deleteAllCredentials instead
 * lists every name under "<service>/" and deletes each one.
 */
#include "platform/windows/credential_store.h"

#include <windows.h>

#include <wincred.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>

namespace plenora::platform::windows {

namespace {

// The largest blob one generic credential holds.
constexpr qsizetype kPartSize = CRED_MAX_CREDENTIAL_BLOB_SIZE;
// Prefix of the first part's comment; the part count follows it, as in "plenora-parts:3".
const QString kPartsComment = QStringLiteral("plenora-parts:");

// Part 0 has the bare name and later parts add "#n", so service "s", key "k" and part 2 give
// "s/k#2".
QString targetName(const QString& service, const QString& key, int part)
{
    QString name = service + QLatin1Char('/') + key;
    if (part > 0) {
        name += QLatin1Char('#') + QString::number(part);
    }
    return name;
}

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

QString systemError(DWORD code)
{
    return QStringLiteral("error %1").arg(code);
}

// A text of a credential the store handed out. Wine packs the credentials of an enumeration one
// after the other without aligning them, so a name can start at an odd address; Qt's string
// scanning needs aligned UTF-16, so the text is read unit by unit into a string of its own.
QString textAt(const wchar_t* text)
{
    if (!text) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    QString out;
    for (qsizetype i = 0;; ++i) {
        char16_t unit = 0;
        std::memcpy(&unit, bytes + i * sizeof(char16_t), sizeof(unit));
        if (unit == 0) {
            break;
        }
        out.append(QChar(unit));
    }
    return out;
}

struct CredentialDeleter {
    void operator()(CREDENTIALW* c) const { CredFree(c); }
};
using CredentialPtr = std::unique_ptr<CREDENTIALW, CredentialDeleter>;

// The stored credential of a name; null with *error 0 when there is none.
CredentialPtr readOne(const QString& name, DWORD* error)
{
    CREDENTIALW* found = nullptr;
    *error = 0;
    if (!CredReadW(wide(name).c_str(), CRED_TYPE_GENERIC, 0, &found)) {
        const DWORD code = GetLastError();
        *error = code == ERROR_NOT_FOUND ? 0 : code;
        return nullptr;
    }
    return CredentialPtr(found);
}

// How many parts a stored value has (1 for a value that fits in one).
int partsOf(const CREDENTIALW& credential)
{
    const QString comment = textAt(credential.Comment);
    if (!comment.startsWith(kPartsComment)) {
        return 1;
    }
    bool ok = false;
    const int n = comment.mid(kPartsComment.size()).toInt(&ok);
    // A missing, unparsable, zero, negative or too large count falls back to a single part.
    return ok && n > 0 && n < 10000 ? n : 1;
}

bool deleteOne(const QString& name, DWORD* error)
{
    *error = 0;
    if (!CredDeleteW(wide(name).c_str(), CRED_TYPE_GENERIC, 0)) {
        const DWORD code = GetLastError();
        // Deleting a name that is already gone counts as success.
        if (code != ERROR_NOT_FOUND) {
            *error = code;
            return false;
        }
    }
    return true;
}

}  // namespace

CredentialResult readCredential(const QString& service, const QString& key)
{
    DWORD error = 0;
    CredentialPtr first = readOne(targetName(service, key, 0), &error);
    if (!first) {
        if (error) {
            return {false, std::nullopt, QStringLiteral("No se pudo leer el almacén seguro (%1)").arg(systemError(error))};
        }
        return {true, std::nullopt, {}};
    }
    QByteArray bytes(reinterpret_cast<const char*>(first->CredentialBlob),
                     static_cast<qsizetype>(first->CredentialBlobSize));
    const int parts = partsOf(*first);
    // Parts 1 and up are appended in order; a missing one fails the whole read instead of giving a
    // truncated value.
    for (int part = 1; part < parts; ++part) {
        CredentialPtr next = readOne(targetName(service, key, part), &error);
        if (!next) {
            return {false, std::nullopt, QStringLiteral("El almacén seguro tiene un valor incompleto")};
        }
        bytes.append(reinterpret_cast<const char*>(next->CredentialBlob),
                     static_cast<qsizetype>(next->CredentialBlobSize));
    }
    // Decoding waits until all parts are joined, because a part boundary can split a multi-byte
    // UTF-8 character.
    return {true, QString::fromUtf8(bytes), {}};
}

CredentialResult writeCredential(const QString& service, const QString& key, const QString& value)
{
    // Parts of a longer value written before are removed first.
    const CredentialResult removed = deleteCredential(service, key);
    if (!removed.ok) {
        return removed;
    }
    QByteArray bytes = value.toUtf8();
    // Rounds up, with at least one part: an empty value still gets one empty part, and a value of
    // 2*kPartSize+1 bytes gives (3*kPartSize)/kPartSize = 3 parts.
    const int parts = std::max<int>(1, static_cast<int>((bytes.size() + kPartSize - 1) / kPartSize));
    const std::wstring comment = wide(kPartsComment + QString::number(parts));
    const std::wstring user = wide(service);
    for (int part = 0; part < parts; ++part) {
        const std::wstring name = wide(targetName(service, key, part));
        const qsizetype offset = static_cast<qsizetype>(part) * kPartSize;
        // The last part takes what is left, which may be shorter than kPartSize, or zero for an
        // empty value.
        const qsizetype size = std::min(kPartSize, bytes.size() - offset);
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = const_cast<wchar_t*>(name.c_str());
        // Only part 0 carries the count, so it alone is read to learn how many parts to fetch or
        // delete.
        credential.Comment = part == 0 ? const_cast<wchar_t*>(comment.c_str()) : nullptr;
        credential.CredentialBlobSize = static_cast<DWORD>(std::max<qsizetype>(size, 0));
        credential.CredentialBlob = size > 0 ? reinterpret_cast<BYTE*>(bytes.data() + offset) : nullptr;
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        credential.UserName = const_cast<wchar_t*>(user.c_str());
        if (!CredWriteW(&credential, 0)) {
            const DWORD code = GetLastError();
            // The plaintext copy is zeroed before returning, and the parts already written are
            // deleted so no partial value stays behind.
            bytes.fill('\0');
            deleteCredential(service, key);
            return {false, std::nullopt, QStringLiteral("No se pudo guardar en el almacén seguro (%1)").arg(systemError(code))};
        }
    }
    bytes.fill('\0');
    return {true, std::nullopt, {}};
}

CredentialResult deleteCredential(const QString& service, const QString& key)
{
    DWORD error = 0;
    CredentialPtr first = readOne(targetName(service, key, 0), &error);
    if (!first) {
        if (error) {
            return {false, std::nullopt, QStringLiteral("No se pudo leer el almacén seguro (%1)").arg(systemError(error))};
        }
        return {true, std::nullopt, {}};
    }
    const int parts = partsOf(*first);
    // The first part is freed before deleting. Parts go from last to first, so part 0 with its
    // count is removed last; after a failure midway, a later delete still finds the rest, since
    // names already gone count as deleted.
    first.reset();
    for (int part = parts - 1; part >= 0; --part) {
        if (!deleteOne(targetName(service, key, part), &error)) {
            return {false, std::nullopt, QStringLiteral("No se pudo borrar del almacén seguro (%1)").arg(systemError(error))};
        }
    }
    return {true, std::nullopt, {}};
}

CredentialResult deleteAllCredentials(const QString& service)
{
    const std::wstring filter = wide(service + QStringLiteral("/*"));
    DWORD count = 0;
    CREDENTIALW** found = nullptr;
    if (!CredEnumerateW(filter.c_str(), 0, &count, &found)) {
        const DWORD code = GetLastError();
        if (code == ERROR_NOT_FOUND) {
            return {true, std::nullopt, {}};
        }
        return {false, std::nullopt, QStringLiteral("No se pudo leer el almacén seguro (%1)").arg(systemError(code))};
    }
    QStringList names;
    // Names are copied out before CredFree releases the enumeration they point into.
    for (DWORD i = 0; i < count; ++i) {
        if (found[i]->Type == CRED_TYPE_GENERIC && found[i]->TargetName) {
            names.append(textAt(found[i]->TargetName));
        }
    }
    CredFree(found);
    for (const QString& name : names) {
        DWORD error = 0;
        if (!deleteOne(name, &error)) {
            return {false, std::nullopt, QStringLiteral("No se pudo borrar del almacén seguro (%1)").arg(systemError(error))};
        }
    }
    return {true, std::nullopt, {}};
}

}  // namespace plenora::platform::windows
