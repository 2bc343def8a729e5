/*
 * Keeps one cloud client and one secure store for the whole process in function-local statics, and
 * exposes both, plus an AuthRepository built from them, through providers. The repository passes
 * sign-in, sign-up and password reset to the cloud client, and those calls fail with a Failure
 * when it holds no client. Sign-out, the current session and listening quietly do nothing without
 * one. Start-up has to fill the cloud slot before supabaseClientProvider runs, because the
 * provider hands out whatever the slot holds at that moment.
 */
#include "features/auth/auth_repository.h"

#include "core/config/app_config.h"
#include "platform/system/failure.h"

namespace plenora {

namespace {
// A function-local static is created on the first call, so the slot exists before any caller uses
// it, whatever order the translation units are initialised in.
std::shared_ptr<platform::CloudClient>& cloudSlot()
{
    static std::shared_ptr<platform::CloudClient> c;
    return c;
}
std::shared_ptr<platform::SecureStorage>& storageSlot()
{
    static std::shared_ptr<platform::SecureStorage> s;
    return s;
}
const QString kNotConfigured = QStringLiteral("Supabase no configurado");
}  // namespace

void setProcessCloudClient(std::shared_ptr<platform::CloudClient> client) { cloudSlot() = std::move(client); }

// On first use with nothing set, creates a keychain store under "plenora". A later
// setProcessSecureStorage replaces it for every caller that asks after that.
std::shared_ptr<platform::SecureStorage> processSecureStorage()
{
    if (!storageSlot()) {
        storageSlot() = std::make_shared<platform::KeychainSecureStorage>(QStringLiteral("plenora"));
    }
    return storageSlot();
}

void setProcessSecureStorage(std::shared_ptr<platform::SecureStorage> storage) { storageSlot() = std::move(storage); }

AuthRepository::AuthRepository(std::shared_ptr<platform::CloudClient> client,
                               std::shared_ptr<platform::SecureStorage> storage)
    : client_(std::move(client)), storage_(std::move(storage))
{
}

// Every call that needs the cloud goes through here. Without a client, the task throws
// Failure("Supabase no configurado") instead of dereferencing null.
platform::CloudClient& AuthRepository::client()
{
    if (!client_) {
        throw Failure(kNotConfigured);
    }
    return *client_;
}

QCoro::Task<void> AuthRepository::signIn(QString email, QString password)
{
    co_await client().signInWithPassword(email, password);
}

QCoro::Task<void> AuthRepository::signUp(QString email, QString name, QString password)
{
    platform::OrderedJson metadata;
    // The display name travels to the cloud as sign-up metadata under the key "name", converted to
    // a UTF-8 std::string.
    metadata["name"] = name.toStdString();
    co_await client().signUp(email, password, metadata);
}

QCoro::Task<void> AuthRepository::resetPassword(QString email) { co_await client().resetPasswordForEmail(email); }

// The store is cleared before the cloud sign-out, so the local entries are already gone if the
// cloud call throws. Either step is skipped when its object is missing.
QCoro::Task<void> AuthRepository::signOut()
{
    if (storage_) {
        co_await storage_->clearAll();
    }
    if (client_) {
        co_await client_->signOut();
    }
}

std::optional<platform::CloudSession> AuthRepository::currentSession() const
{
    return client_ ? client_->currentSession() : std::nullopt;
}

void AuthRepository::listen(QObject* context, std::function<void(const platform::CloudAuthEvent&)> listener)
{
    if (client_) {
        client_->subscribe(context, std::move(listener));
    }
}

const platform::Provider<std::shared_ptr<platform::CloudClient>> supabaseClientProvider{
    "supabaseClientProvider", [](platform::Ref&) -> std::shared_ptr<platform::CloudClient> {
        // When the config has no Supabase, this gives null even if start-up filled the slot, so
        // the repository then works without a client.
        return AppConfig::hasSupabase() ? cloudSlot() : nullptr;
    }};

const platform::Provider<std::shared_ptr<platform::SecureStorage>> secureStorageProvider{
    "secureStorageProvider", [](platform::Ref&) { return processSecureStorage(); }};

const platform::Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{
    "authRepositoryProvider", [](platform::Ref& ref) {
        // The repository is built from whatever the two providers give, so it may hold a null
        // client.
        return std::make_shared<AuthRepository>(ref.watch(supabaseClientProvider), ref.watch(secureStorageProvider));
    }};

}  // namespace plenora
