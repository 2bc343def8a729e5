#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace plenora::platform {

// Secrets (tokens) kept out of the clear: the system keychain in the program, memory in tests.
// Values never reach a log line or a preference. Failures raise plenora::Failure.
class SecureStorage {
public:
    virtual ~SecureStorage() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
    // Removes every value this program stored (sign-out).
    virtual QCoro::Task<void> clearAll() = 0;
};

// The system keychain through QtKeychain (Windows Credential Store, libsecret/KWallet on Linux),
// under one service name. The names of stored keys are kept in the keychain too, so that
// clearAll can remove them all.
class KeychainEntries;

class KeychainSecureStorage : public SecureStorage {
public:
    explicit KeychainSecureStorage(QString service);
    ~KeychainSecureStorage() override;
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<void> clearAll() override;

private:
    QCoro::Task<QStringList> readIndex();
    QCoro::Task<void> writeIndex(QStringList keys);
#if !defined(_WIN32)
    // The keychain's entries of the service, from the network stack, made at first use.
    KeychainEntries& entries();
    std::unique_ptr<KeychainEntries> entries_;
#endif
    QString service_;
};

class MemorySecureStorage : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<void> clearAll() override;

    const std::map<QString, QString>& values() const { return values_; }
    // Tests: makes every following call fail.
    void setFailing(bool failing) { failing_ = failing; }

private:
    void check() const;
    std::map<QString, QString> values_;
    bool failing_ = false;
};

}  // namespace plenora::platform
