#pragma once

#include "platform/cloud/cloud_client.h"
#include "platform/state/provider.h"
#include "platform/store/secure_storage.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace plenora {

// The account calls over the cloud client (none when the cloud is not configured) and the
// secure store.
class AuthRepository {
public:
    AuthRepository(std::shared_ptr<platform::CloudClient> client, std::shared_ptr<platform::SecureStorage> storage);

    QCoro::Task<void> signIn(QString email, QString password);
    QCoro::Task<void> signUp(QString email, QString name, QString password);
    QCoro::Task<void> resetPassword(QString email);
    // Removes this program's secure entries, then signs out of the cloud.
    QCoro::Task<void> signOut();
    std::optional<platform::CloudSession> currentSession() const;
    // The cloud's auth events (the latest first); nothing without a cloud client.
    void listen(QObject* context, std::function<void(const platform::CloudAuthEvent&)> listener);
    bool hasClient() const { return client_ != nullptr; }
    // The secure store could not be read or written: a cloud session ends with the program.
    bool sessionStoreUnavailable() const { return client_ && client_->sessionStoreUnavailable(); }

private:
    platform::CloudClient& client();
    std::shared_ptr<platform::CloudClient> client_;
    std::shared_ptr<platform::SecureStorage> storage_;
};

// The cloud client of the process: set by start-up when the cloud is configured, else none.
void setProcessCloudClient(std::shared_ptr<platform::CloudClient> client);
// The secure store of the process (the system keychain unless tests put another in place).
std::shared_ptr<platform::SecureStorage> processSecureStorage();
void setProcessSecureStorage(std::shared_ptr<platform::SecureStorage> storage);

extern const platform::Provider<std::shared_ptr<platform::CloudClient>> supabaseClientProvider;
extern const platform::Provider<std::shared_ptr<platform::SecureStorage>> secureStorageProvider;
extern const platform::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

}  // namespace plenora
