// The cloud session as the secure store keeps it, and its user, read back at start-up; and the
// cloud's error answers as the pages show them.
#include "fuzz_support.h"

#include "platform/cloud/cloud_failure.h"
#include "platform/cloud/cloud_session.h"
#include "platform/cloud/cloud_user.h"
#include "platform/system/bounded_json.h"

using namespace plenora;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int status = fuzz::statusFrom(data, size);
    const QByteArray body = fuzz::bytes(data, size);
    if (const auto session = platform::CloudSession::fromStored(QString::fromUtf8(body))) {
        (void)session->expiresWithin(std::chrono::minutes(1));
        (void)platform::CloudSession::fromStored(session->toStored());
    }
    const plenora::platform::OrderedJson json = platform::parseJson(std::string_view(body.constData(), size_t(body.size())));
    if (!json.is_discarded()) {
        (void)platform::CloudUser::fromJson(json);
    }
    (void)platform::CloudFailure::messageFor(status, body);
    return 0;
}
