/*
 * Reads, writes and removes text secrets in the system keychain under one service name, each call
 * running one QtKeychain job that a coroutine awaits. runJob starts the job and hands it back
 * undeleted after its finished signal, and the caller then owns it and turns its error into a
 * result: a missing entry reads as no value, and removing a missing entry succeeds. Any other
 * error throws Failure. On Windows the factory returns null.
 */
#include "platform/net_stack/qt_network_stack.h"

#include "platform/system/failure.h"

#if !defined(_WIN32)
#include <QCoroSignal>
#include <qt6keychain/keychain.h>
#endif

namespace plenora::platform {

#if !defined(_WIN32)

namespace {

QCoro::Task<QKeychain::Job*> runJob(QKeychain::Job* job)
{
    // Without auto-delete the job outlives its finished signal, so its error and text can still be
    // read after the wait.
    job->setAutoDelete(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job;
}

// The system keychain through QtKeychain (libsecret or KWallet), under one service name. After
// each wait only locals are used: the entries may be gone by then.
class QtKeychainEntries : public KeychainEntries {
public:
    explicit QtKeychainEntries(QString service) : service_(std::move(service)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setKey(key);
        co_await runJob(job);
        // Owned only after the wait, so the job is freed on every exit from here, thrown failures
        // included.
        std::unique_ptr<QKeychain::ReadPasswordJob> owned(job);
        if (job->error() == QKeychain::EntryNotFound) {
            co_return std::nullopt;
        }
        if (job->error() != QKeychain::NoError) {
            throw Failure(QStringLiteral("Almacén seguro no disponible: ") + job->errorString());
        }
        co_return job->textData();
    }

    QCoro::Task<void> write(QString key, QString value) override
    {
        auto* job = new QKeychain::WritePasswordJob(service_);
        job->setKey(key);
        job->setTextData(value);
        co_await runJob(job);
        std::unique_ptr<QKeychain::WritePasswordJob> owned(job);
        if (job->error() != QKeychain::NoError) {
            throw Failure(QStringLiteral("Almacén seguro no disponible: ") + job->errorString());
        }
    }

    QCoro::Task<void> remove(QString key) override
    {
        auto* job = new QKeychain::DeletePasswordJob(service_);
        job->setKey(key);
        co_await runJob(job);
        std::unique_ptr<QKeychain::DeletePasswordJob> owned(job);
        // An entry that is already absent counts as removed, so removing twice does not fail.
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
            throw Failure(QStringLiteral("Almacén seguro no disponible: ") + job->errorString());
        }
    }

private:
    QString service_;
};

}  // namespace

std::unique_ptr<KeychainEntries> QtNetworkStack::keychain(QString service)
{
    return std::make_unique<QtKeychainEntries>(std::move(service));
}

#else

// The Windows program keeps its secrets in the credential store (secure_storage.cpp).
std::unique_ptr<KeychainEntries> QtNetworkStack::keychain(QString)
{
    return nullptr;
}

#endif

}  // namespace plenora::platform
