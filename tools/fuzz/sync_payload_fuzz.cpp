// A queued change as a sync cycle's push reads it: the bytes under test are the payload column
// of one sync_queue row (its operation picked by the first byte), pushed by the sync engine
// itself to a cloud that answers with the status the next byte picks. Whatever the payload, the
// push ends: the row is sent, kept for its account, or set aside; the next one is never held up.
#include "fuzz_support.h"

#include "core/config/app_config.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_repository.h"
#include "features/sync/sync_engine.h"
#include "platform/cloud/cloud_client.h"
#include "platform/state/provider.h"
#include "platform/store/secure_storage.h"
#include "platform/system/clock.h"

#include <QTemporaryDir>

using namespace plenora;
using plenora::platform::OrderedJson;

namespace {
std::shared_ptr<platform::CloudClient> cloud;
QTemporaryDir* folder = nullptr;
AppDatabase* db = nullptr;
platform::ProviderContainer* container = nullptr;
void signIn()
{
    fuzz::answerWith(200, R"({"access_token":"a","refresh_token":"r","expires_in":360000,
"user":{"id":"u-1","email":"ana@example.com"}})");
    fuzz::run(cloud->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("x")));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    AppConfig::applyRuntime({}, {}, QStringLiteral("https://fuzz.supabase.co"), QStringLiteral("anon"), {});
    cloud = std::make_shared<platform::CloudClient>(QUrl(QStringLiteral("https://fuzz.supabase.co")),
                                                    QStringLiteral("anon"),
                                                    std::make_shared<platform::MemorySecureStorage>());
    fuzz::answerWith(200, "null");
    fuzz::run(cloud->initialize());
    signIn();
    setProcessCloudClient(cloud);
    folder = new QTemporaryDir();
    db = new AppDatabase(folder->filePath(QStringLiteral("plenora.sqlite")));
    container = new platform::ProviderContainer();
    container->overrideProvider(databaseProvider, [](platform::Ref&) { return db; });
    // The engine's own first cycle (it starts one when it is made) runs to its end first.
    fuzz::answerWith(200, "[]");
    container->notifier(syncEngineProvider);
    fuzz::run(container->notifier(syncEngineProvider).syncNow());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const operations[] = {"insert", "update", "delete", "upsert"};
    const char* operation = operations[size > 0 ? data[0] % 4 : 0];
    if (size > 0) {
        ++data;
        --size;
    }
    const int status = fuzz::statusFrom(data, size);
    if (!cloud->hasSession()) {
        signIn();  // a 401 before signed the cloud out: Ana signs in again
    }
    // As the column holds it: text. A readable change after it must still go out.
    const QString payload = fuzz::text(data, size);
    fuzz::run(db->customStatement(
        QStringLiteral("INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) VALUES "
                       "('habits', 'h1', ?, ?, ?), ('habits', 'h2', 'insert', '{\"id\":\"h2\",\"_owner\":\"u-1\"}', ?)"),
        {QString::fromLatin1(operation), payload, platform::Clock::now(), platform::Clock::now().addSecs(1)},
        {QStringLiteral("sync_queue")}));
    fuzz::answerWith(status, R"({"message":"respuesta de la nube"})");
    SyncEngine& engine = container->notifier(syncEngineProvider);
    fuzz::run(engine.pushQueue());
    fuzz::run(engine.countQueue());
    if (status >= 200 && status < 300) {
        // The cloud took everything: the readable change after the one under test went out.
        qint64 left = -1;
        fuzz::run([](qint64* out) -> QCoro::Task<void> {
            const auto rows = co_await db->customSelect(
                QStringLiteral("SELECT COUNT(*) FROM sync_queue WHERE entity_id = 'h2'"));
            *out = std::get<qint64>(rows.at(0, 0));
        }(&left));
        if (left != 0) {
            __builtin_trap();
        }
    }
    fuzz::run(db->customStatement(QStringLiteral("DELETE FROM sync_queue"), {}, {QStringLiteral("sync_queue")}));
    return 0;
}
