// A queued change's payload as a sync cycle sends it: read from its sync_queue column, its owner
// taken out, stamped and upserted through the cloud client.
#include "fuzz_support.h"

#include "features/sync/sync_engine.h"
#include "platform/cloud/cloud_client.h"
#include "platform/store/secure_storage.h"
#include "platform/system/bounded_json.h"

using namespace plenora;
using plenora::platform::OrderedJson;

namespace {
platform::CloudClient* cloud = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    cloud = new platform::CloudClient(QUrl(QStringLiteral("https://fuzz.supabase.co")), QStringLiteral("anon"),
                                      std::make_shared<platform::MemorySecureStorage>());
    fuzz::answerWith(200, "null");
    fuzz::run(cloud->initialize());
    fuzz::answerWith(200, R"({"access_token":"a","refresh_token":"r","expires_in":360000,
"user":{"id":"u-1","email":"ana@example.com"}})");
    fuzz::run(cloud->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("x")));
    fuzz::answerWith(201, QByteArray());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As the column holds it: text.
    const QString payload = fuzz::text(data, size);
    OrderedJson body = platform::parseJson(payload.toStdString());
    if (!body.is_object()) {
        return 0;
    }
    if (const auto owner = body.find(kQueueOwnerKey); owner != body.end()) {
        if (!owner->is_string() || owner->get<std::string>() != "u-1") {
            return 0;
        }
        body.erase(owner);
    }
    body["user_id"] = "u-1";
    body["updated_at"] = "2025-06-18T10:30:00.000";
    fuzz::run(cloud->upsert(QStringLiteral("habits"), std::move(body)));
    return 0;
}
