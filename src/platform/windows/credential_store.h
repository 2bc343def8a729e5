#pragma once
// Secrets in the Windows credential store of the signed-in user (generic credentials, kept on
// this machine), named "<service>/<key>". A value longer than one credential can hold is kept in
// numbered parts. Values are never logged; the texts of failures name the operation, never the
// value. Windows builds only.

#include <QString>
#include <QStringList>

#include <optional>

namespace plenora::platform::windows {

struct CredentialResult {
    bool ok = false;
    std::optional<QString> value;  // read: the value, or none when there is none
    QString error;                 // Spanish, when !ok
};

CredentialResult readCredential(const QString& service, const QString& key);
CredentialResult writeCredential(const QString& service, const QString& key, const QString& value);
// A key that holds nothing is removed without error.
CredentialResult deleteCredential(const QString& service, const QString& key);
// Removes every value of the service.
CredentialResult deleteAllCredentials(const QString& service);

}  // namespace plenora::platform::windows
