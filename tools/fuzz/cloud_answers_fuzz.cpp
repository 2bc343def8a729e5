// The cloud's answers to the client: sign-in, sign-up, token refresh, user update and table
// reads (the pull of a sync cycle), each answered with the input.
#include "fuzz_support.h"

#include "platform/cloud/cloud_client.h"
#include "platform/store/secure_storage.h"

using namespace plenora;
using plenora::platform::OrderedJson;

namespace {

// A session answer for the sign-in that precedes calls 2 to 5, so those run as a signed-in user.
const QByteArray kSession = R"({"access_token":"a","refresh_token":"r","expires_in":3600,"token_type":"bearer",
"user":{"id":"u-1","email":"ana@example.com","email_confirmed_at":"2024-05-01T10:00:00Z"}})";

std::unique_ptr<platform::CloudClient> client()
{
    auto c = std::make_unique<platform::CloudClient>(QUrl(QStringLiteral("https://fuzz.supabase.co")),
                                                     QStringLiteral("anon"),
                                                     std::make_shared<platform::MemorySecureStorage>());
    // The client is readied with a plain answer; whatever it makes of "null", fuzz::run drops a
    // failure.
    fuzz::answerWith(200, "null");
    fuzz::run(c->initialize());
    return c;
}

void signedIn(platform::CloudClient& c)
{
    fuzz::answerWith(200, kSession);
    fuzz::run(c.signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("secreta123")));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte picks one of six calls: 0x07 % 6 = 1 signs up, while 9 % 6 = 3 signs in first
    // and then updates the user.
    const int call = data[0] % 6;
    ++data;
    --size;
    // The next byte picks the status; the bytes left are the body.
    const int status = fuzz::statusFrom(data, size);
    const QByteArray body = fuzz::bytes(data, size);
    auto c = client();
    if (call >= 2) {
        signedIn(*c);
    }
    // Set only after the sign-in, so the fuzz bytes reach the call under test alone.
    fuzz::answerWith(status, body);
    switch (call) {
    case 0:
        fuzz::run(c->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("secreta123")));
        break;
    case 1:
        fuzz::run(c->signUp(QStringLiteral("ana@example.com"), QStringLiteral("secreta123")));
        break;
    case 2:
        fuzz::run(c->refreshSession());
        break;
    case 3:
        fuzz::run(c->updateUser(OrderedJson{{"name", "Ana"}}));
        break;
    case 4:
        // A pull: the "habits" rows whose updated_at is greater than "0".
        fuzz::run(c->select(QStringLiteral("habits"), {platform::CloudFilter::gt(QStringLiteral("updated_at"), QStringLiteral("0"))}));
        break;
    default:
        fuzz::run(c->signOut());
        break;
    }
    return 0;
}
