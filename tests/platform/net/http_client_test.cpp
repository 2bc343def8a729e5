/*
 * Tests HttpClient against local fake servers. Round-trips cover each method with its headers,
 * query and bodies, and 4xx and 5xx statuses come back as plain responses. Timeouts, body size
 * limits, invalid requests, cut bodies, TLS verification with an added CA, redirects, cookies,
 * cancellation on destruction, no automatic resend and downloads into a sink are checked too. Most
 * tests loop over a case table under SCOPED_TRACE. A failure comes back as a NetworkFailure with a
 * kind and a Spanish message, caught by the local failureOf within a bounded wait. Cases that must
 * not affect each other build their own server and client.
 */
#include "platform/net/http_client.h"
#include "support/await.h"
#include "support/fake_http_server.h"
#include "support/resetting_server.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <malloc.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace plenora;
using namespace plenora::platform;
using namespace plenora::test;
using namespace std::chrono_literals;

namespace {

// Shorter than every slow reply below (5 s), so a pass shows the client gave up on its own.
constexpr auto kBeforeSlowReply = 4s;

// The failure the task ended with; none when it gave a response.
std::optional<NetworkFailure> failureOf(QCoro::Task<HttpResponse> task)
{
    try {
        // Any exception other than NetworkFailure propagates and fails the test; a task still
        // pending when the wait runs out does too.
        await(std::move(task), kBeforeSlowReply);
    } catch (const NetworkFailure& f) {
        return f;
    }
    return std::nullopt;
}

FakeHttpReply echo(const FakeHttpRequest& r)
{
    // Returns the request body with status 201, the request method in X-Echo-Method and a fixed
    // X-Trace, so one reply checks headers and body in the reverse direction.
    return FakeHttpReply::text(r.body, 201).withHeader("X-Echo-Method", r.method).withHeader("X-Trace", "t-1");
}

using Call = std::function<QCoro::Task<HttpResponse>(HttpClient&, QUrl, HttpHeaders, QByteArray)>;

// One way of sending a request: a trace name, the method the server must see, the body to send,
// and the call that sends it.
struct RoundTrip {
    const char* name;
    QByteArray method;
    QByteArray body;
    Call call;
};

TEST(HttpClientTest, MethodsCarryHeadersAndBodiesBothWays)
{
    // The explicit length keeps the bytes from the leading NUL onward, which the char* constructor
    // alone would stop at.
    const QByteArray binary("\x00\x01\xff{\"a\":\"ü\"}\r\n", 14);
    const RoundTrip cases[] = {
        {"get", "GET", {}, [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray) { return c.get(u, h); }},
        {"post", "POST", R"({"id":"1","done":true})",
         [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray b) { return c.post(u, b, h); }},
        {"patch", "PATCH", R"({"done":false})",
         [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray b) { return c.patch(u, b, h); }},
        {"put", "PUT", binary, [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray b) { return c.put(u, b, h); }},
        {"delete", "DELETE", {}, [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray) { return c.del(u, h); }},
        {"delete with a body", "DELETE", "[1,2]",
         [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray b) {
             // Only send lets a DELETE carry a body; del takes none.
             return c.send({"DELETE", u, h, b});
         }},
        {"head, answered by the GET route", "HEAD", {},
         [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray) {
             // HEAD has no route of its own; the server answers it from the GET route, and the
             // expected body stays empty.
             return c.send({"HEAD", u, h, {}});
         }},
        {"generic send", "PATCH", binary,
         [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray b) {
             return c.send({"PATCH", u, h, b});
         }},
    };
    FakeHttpServer server;
    // Echo is registered for five methods; HEAD reaches the GET route.
    for (const char* m : {"GET", "POST", "PATCH", "PUT", "DELETE"}) {
        server.on(m, "/rest/v1/habits", FakeHttpHandler(echo));
    }
    HttpClient client;
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so requestCount counts this case's request alone.
        server.clearRequests();
        // X-Multi and x-multi differ only in case, so they arrive as one header whose values are
        // joined, "a, b".
        const HttpHeaders headers{{"Authorization", "Bearer abc"},
                                  {"Prefer", "resolution=merge-duplicates"},
                                  {"X-Multi", "a"},
                                  {"x-multi", "b"},
                                  {"Content-Type", "application/json"}};
        const HttpResponse r =
            await(c.call(client, server.url("/rest/v1/habits?id=eq.1&select=*"), headers, c.body));

        ASSERT_EQ(server.requestCount(), 1);
        const FakeHttpRequest seen = server.requests().at(0);
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.path, "/rest/v1/habits");
        // The query reaches the server as written, with its = and & left as they are.
        EXPECT_EQ(seen.rawQuery, "id=eq.1&select=*");
        // Header lookup ignores case on both the request and the response side.
        EXPECT_EQ(seen.header("authorization"), "Bearer abc");
        EXPECT_EQ(seen.header("PREFER"), "resolution=merge-duplicates");
        EXPECT_EQ(seen.header("X-Multi"), "a, b");
        EXPECT_EQ(seen.body, c.body);

        EXPECT_EQ(r.statusCode, 201);
        EXPECT_TRUE(r.isSuccess());
        EXPECT_EQ(r.header("x-echo-method"), c.method);
        EXPECT_EQ(r.headers.valueOr("X-TRACE"), "t-1");
        // header() gives an optional, and a header that was not sent has no value.
        EXPECT_FALSE(r.header("X-Absent").has_value());
        EXPECT_EQ(r.body, c.body);
    }
}

TEST(HttpClientTest, ErrorStatusesAreResponsesNotFailures)
{
    struct Case {
        const char* path;
        int status;
        QByteArray body;
        bool success;
    };
    // Only 2xx statuses count as success here; every other status is still a response carrying its
    // body.
    const Case cases[] = {
        {"/ok", 200, "fine", true},
        {"/empty", 204, "", true},
        {"/bad", 400, R"({"message":"bad filter"})", false},
        {"/unauthorized", 401, "no token", false},
        {"/missing", 404, "not found", false},  // no route: the server's default
        {"/conflict", 409, "dup", false},
        {"/broken", 500, "boom", false},
        {"/down", 503, "later", false},
    };
    FakeHttpServer server;
    for (const Case& c : cases) {
        // 404 gets no route, so the server's default reply, "not found", answers it.
        if (c.status != 404) {
            server.on("GET", c.path, FakeHttpReply::text(c.body, c.status));
        }
    }
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse r = await(client.get(server.url(c.path)));
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(r.isSuccess(), c.success);
        EXPECT_EQ(r.body, c.body);
    }
}

TEST(HttpClientTest, TimeOutsAbortTheRequestWithTheirOwnMessage)
{
    struct Case {
        const char* name;
        FakeHttpReply reply;
        // The first option bounds the whole exchange and the second the wait for headers; an empty
        // one sets no limit.
        RequestOptions options;
        const char* message;
    };
    const QByteArray body(1000, 'x');
    // In the third case the headers come at once, so the 3 s headers limit never fires and the 300
    // ms total limit ends the request during the slow body.
    const Case cases[] = {
        {"whole exchange, slow to begin", FakeHttpReply::text("late").withHeadersDelay(5s), {200ms, {}},
         "Tiempo de espera agotado: la solicitud a 127.0.0.1 no terminó en 200 ms."},
        {"headers, slow to begin", FakeHttpReply::text("late").withHeadersDelay(5s), {{}, 200ms},
         "Tiempo de espera agotado: 127.0.0.1 no respondió en 200 ms."},
        {"whole exchange, slow body", FakeHttpReply::text(body).withBodyDelay(5s), {300ms, 3s},
         "Tiempo de espera agotado: la solicitud a 127.0.0.1 no terminó en 300 ms."},
    };
    FakeHttpServer server;
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/slow", c.reply);
        const auto failure = failureOf(client.get(server.url("/slow"), {}, c.options));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), NetworkError::Timeout);
        EXPECT_EQ(failure->message(), QString::fromUtf8(c.message));
        // text() is the message with "Exception: " in front.
        EXPECT_EQ(failure->text(), QStringLiteral("Exception: ") + QString::fromUtf8(c.message));
    }
    // Each timed-out request reached the server once, and none is still counted as running
    // afterwards.
    EXPECT_EQ(server.requestCount(), 3);
    EXPECT_EQ(client.runningRequests(), 0);
}

QByteArray pattern(int size);

// The body is counted as it arrives: an answer past the limit fails, whether it announces its
// length or not, and whatever its status; one at the limit is whole.
TEST(HttpClientTest, AnAnswerPastItsSizeLimitIsAbortedAsItArrives)
{
    struct Case {
        const char* name;
        FakeHttpReply reply;
        qint64 limit;
        std::optional<QByteArray> body;  // none: the request fails as too large
    };
    const QByteArray kilobyte(1024, 'k');
    // Exactly 1024 bytes fit a 1024 limit and 1025 do not, whether the length is announced or
    // arrives in 100-byte chunks.
    const Case cases[] = {
        {"announced past the limit", FakeHttpReply::text(kilobyte + "!"), 1024, std::nullopt},
        {"at the limit", FakeHttpReply::text(kilobyte), 1024, kilobyte},
        {"chunked at the limit", FakeHttpReply::text(kilobyte).inChunks(100), 1024, kilobyte},
        {"chunked past the limit", FakeHttpReply::text(kilobyte + "!").inChunks(100), 1024, std::nullopt},
        {"an error status past the limit", FakeHttpReply::text(kilobyte + kilobyte, 500).inChunks(300), 1024,
         std::nullopt},
        {"endless", FakeHttpReply::text(pattern(64 * 1024)).inChunks(64 * 1024, true), 1024 * 1024, std::nullopt},
        {"announced past the default limit of 8 MB", FakeHttpReply::text(QByteArray(9 * 1024 * 1024, 'x')),
         kDefaultMaxBodyBytes, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server and a client of their own: what an aborted flood leaves does not reach the next case.
        FakeHttpServer server;
        // Each case gets a fresh server and client, per the comment above.
        server.on("GET", "/big", c.reply);
        HttpClient client;
        RequestOptions options;
        // The limit is per request, set through RequestOptions.
        options.maxBodyBytes = c.limit;
        if (c.body) {
            // Bounded wait: a client that hung instead of answering fails here rather than
            // stalling the test.
            const HttpResponse r = await(client.get(server.url("/big"), {}, options), kBeforeSlowReply);
            EXPECT_EQ(r.body, *c.body);
            continue;
        }
        const auto failure = failureOf(client.get(server.url("/big"), {}, options));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), NetworkError::TooLarge);
        // The size in the message is "1 KB" for 1024; otherwise it is the limit shifted right by
        // 20: 1048576 gives "1 MB", and the 8 MB default gives "8 MB".
        EXPECT_EQ(failure->message(), QStringLiteral("Respuesta demasiado grande: 127.0.0.1 envió más de %1.")
                                          .arg(c.limit == 1024 ? QStringLiteral("1 KB") : QStringLiteral("%1 MB").arg(c.limit >> 20)));
        // An aborted request no longer counts as running.
        EXPECT_EQ(client.runningRequests(), 0);
    }
}

TEST(HttpClientTest, HeadersLimitDoesNotCutABodyThatIsSlowAfterTheHeaders)
{
    FakeHttpServer server;
    server.on("GET", "/installer", FakeHttpReply::text(QByteArray(4096, 'b')).withBodyDelay(1500ms));
    HttpClient client;
    // Only the headers limit is set, at 1000 ms; the body waits 1500 ms after the headers, yet it
    // arrives whole, so that limit stops once the headers are in.
    const HttpResponse r = await(client.get(server.url("/installer"), {}, {{}, 1000ms}));
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.body, QByteArray(4096, 'b'));
}

TEST(HttpClientTest, ConcurrentRequestsEachGetTheirOwnAnswer)
{
    FakeHttpServer server;
    // Delay 60 × (6 − i) ms: route 0 waits 360 ms and route 5 waits 60 ms, so replies come back in
    // reverse order.
    for (int i = 0; i < 6; ++i) {
        // The first asked answers last.
        server.on("GET", QStringLiteral("/r/%1").arg(i),
                  FakeHttpReply::text(QByteArray::number(i * 11)).withHeadersDelay(std::chrono::milliseconds(60 * (6 - i))));
    }
    HttpClient client;
    std::vector<QCoro::Task<HttpResponse>> tasks;
    for (int i = 0; i < 6; ++i) {
        // All six are started before any is awaited, so they are in flight together.
        tasks.push_back(client.get(server.url(QStringLiteral("/r/%1").arg(i))));
    }
    for (int i = 0; i < 6; ++i) {
        // Awaited in start order; each body must be its own i × 11, for example "33" for route 3,
        // however the replies came back.
        EXPECT_EQ(await(std::move(tasks[i])).body, QByteArray::number(i * 11));
    }
}

TEST(HttpClientTest, TroubleBelowHttpFailsCleanly)
{
    struct Case {
        const char* name;
        HttpRequest request;
        NetworkError kind;
        const char* message;  // empty: only the kind is checked
    };
    FakeHttpServer server;
    const QUrl ok = server.url("/ok");
    // refusingUrl gives an address on which no server accepts connections.
    const QUrl refused = FakeHttpServer::refusingUrl("/rest/v1/habits");
    // Addresses must be absolute http or https; a header value with CR LF, a header name with a
    // blank or a method with a blank fails before anything is sent.
    const Case cases[] = {
        {"refused", {"GET", refused, {}, {}}, NetworkError::ConnectionRefused,
         "No se pudo conectar con 127.0.0.1: conexión rechazada."},
        {"not http", {"GET", QUrl("ftp://127.0.0.1/file"), {}, {}}, NetworkError::InvalidAddress,
         "Dirección no válida: se necesita una dirección http o https completa."},
        {"empty address", {"GET", QUrl(), {}, {}}, NetworkError::InvalidAddress, ""},
        {"relative address", {"GET", QUrl("/rest/v1/habits"), {}, {}}, NetworkError::InvalidAddress, ""},
        {"header value with a line break", {"GET", ok, {{"X-Token", "a\r\nInjected: 1"}}, {}},
         NetworkError::InvalidRequest, "Cabecera HTTP no válida: X-Token."},
        {"header name with a blank", {"GET", ok, {{"Bad Name", "1"}}, {}}, NetworkError::InvalidRequest, ""},
        {"method with a blank", {"GE T", ok, {}, {}}, NetworkError::InvalidRequest, "Método HTTP no válido."},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = failureOf(client.send(c.request));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), c.kind);
        // A non-empty message is compared in full; an empty one means only the kind is checked.
        if (*c.message) {
            EXPECT_EQ(failure->message(), QString::fromUtf8(c.message));
        }
    }
    // The header and method cases used a valid address on this server, yet none reached it.
    EXPECT_EQ(server.requestCount(), 0);  // nothing invalid went out
}

TEST(HttpClientTest, BodyCutShortIsAFailureNotATruncatedSuccess)
{
    FakeHttpServer server;
    // The server closes the connection before the announced 10000 bytes are sent.
    server.on("GET", "/update.bin", FakeHttpReply::text(QByteArray(10000, 'z')).withCutBody());
    HttpClient client;
    const auto failure = failureOf(client.get(server.url("/update.bin")));
    ASSERT_TRUE(failure.has_value());
    // A short body fails as ConnectionClosed instead of coming back as a shorter success.
    EXPECT_EQ(failure->kind(), NetworkError::ConnectionClosed);
    EXPECT_EQ(failure->message(), "La conexión con 127.0.0.1 se cerró antes de terminar la respuesta.");
}

TEST(HttpClientTest, TlsPeersAreVerifiedAgainstTheSystemAndTheAddedCa)
{
    struct Case {
        const char* name;
        FakeHttpTls tls;
        bool trustTestCa;
        std::optional<NetworkError> failure;
    };
    const Case cases[] = {
        {"certificate from the trusted test CA", FakeHttpTls::Trusted, true, std::nullopt},
        {"self-signed certificate", FakeHttpTls::Untrusted, true, NetworkError::Tls},
        {"certificate for another host", FakeHttpTls::WrongHost, true, NetworkError::Tls},
        {"test CA not added", FakeHttpTls::Trusted, false, NetworkError::Tls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server(c.tls);
        server.on("GET", "/api/today", FakeHttpReply::json(R"([{"q":"Hola","a":"Ana"}])"));
        HttpClient client;
        if (c.trustTestCa) {
            // The test CA must be added before the request; addTrustedCaCertificates returns true
            // for a valid PEM.
            ASSERT_TRUE(client.addTrustedCaCertificates(TestCertificates::instance().caPem()));
        }
        const QUrl url = server.url("/api/today");
        ASSERT_EQ(url.scheme(), "https");
        if (!c.failure) {
            const HttpResponse r = await(client.get(url));
            EXPECT_EQ(r.statusCode, 200);
            EXPECT_EQ(r.body, R"([{"q":"Hola","a":"Ana"}])");
            continue;
        }
        const auto failure = failureOf(client.get(url));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), *c.failure);
        // Every TLS case here fails with the same message, whatever the cause.
        EXPECT_EQ(failure->message(), "El certificado de 127.0.0.1 no es de confianza.");
        // Verification fails in the handshake, so no request reaches the route.
        EXPECT_EQ(server.requests("GET", "/api/today").size(), 0);
    }
}

TEST(HttpClientTest, TrustingACaNeedsACertificate)
{
    HttpClient client;
    // Both text that is not a certificate and empty input give false, so nothing is trusted.
    EXPECT_FALSE(client.addTrustedCaCertificates("not a certificate"));
    EXPECT_FALSE(client.addTrustedCaCertificates({}));
}

TEST(HttpClientTest, RedirectsAreFollowedButNeverFromHttpsToHttp)
{
    FakeHttpServer plain;
    FakeHttpServer secure(FakeHttpTls::Trusted);
    plain.on("GET", "/new", FakeHttpReply::text("plain new"));
    secure.on("GET", "/new", FakeHttpReply::text("secure new"));
    // The plain redirect uses FakeHttpReply::redirect's default status; the secure one asks for
    // 301.
    plain.on("GET", "/old", FakeHttpReply::redirect(plain.url("/new").toString()));
    secure.on("GET", "/old", FakeHttpReply::redirect(secure.url("/new").toString(), 301));
    secure.on("GET", "/downgrade", FakeHttpReply::redirect(plain.url("/new").toString()));

    HttpClient client;
    ASSERT_TRUE(client.addTrustedCaCertificates(TestCertificates::instance().caPem()));

    const HttpResponse p = await(client.get(plain.url("/old")));
    EXPECT_EQ(p.statusCode, 200);
    EXPECT_EQ(p.body, "plain new");
    // The response's url is the address after redirects were followed, not the one asked for.
    EXPECT_EQ(p.url, plain.url("/new"));

    const HttpResponse s = await(client.get(secure.url("/old")));
    EXPECT_EQ(s.body, "secure new");
    EXPECT_EQ(s.url, secure.url("/new"));

    // Cleared so the count below shows the downgrade reached the plain server zero times.
    plain.clearRequests();
    // An https page redirecting to http ends with InsecureRedirect and the http address is not
    // requested.
    const auto failure = failureOf(client.get(secure.url("/downgrade")));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), NetworkError::InsecureRedirect);
    EXPECT_EQ(plain.requestCount(), 0);
}

TEST(HttpClientTest, NoCookiesAreKeptBetweenRequests)
{
    FakeHttpServer server;
    server.on("GET", "/login", FakeHttpReply::text("hi").withHeader("Set-Cookie", "session=abc; Path=/"));
    server.on("GET", "/next", FakeHttpReply::text("ok"));
    HttpClient client;
    const HttpResponse first = await(client.get(server.url("/login")));
    // Set-Cookie is still visible on the response; it is just not stored.
    EXPECT_EQ(first.header("set-cookie"), "session=abc; Path=/");
    await(client.get(server.url("/next")));
    // No Cookie header goes out on the next request to the same server.
    EXPECT_FALSE(server.requests("GET", "/next").at(0).hasHeader("Cookie"));
}

TEST(HttpClientTest, DestroyingTheClientEndsItsRunningRequests)
{
    FakeHttpServer server;
    server.on("GET", "/slow", FakeHttpReply::text("late").withHeadersDelay(5s));
    auto client = std::make_unique<HttpClient>();
    QCoro::Task<HttpResponse> task = client->get(server.url("/slow"));
    // Waiting for the server to log the request ensures the client is destroyed while the request
    // is in flight.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    // Destroying the client ends its pending task with Cancelled instead of leaving it waiting.
    client.reset();
    const auto failure = failureOf(std::move(task));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), NetworkError::Cancelled);
    EXPECT_EQ(failure->message(), "Solicitud cancelada.");
}

// Qt sends a request again by itself when its connection breaks before the answer begins, on a
// new connection as on a kept-alive one: each request here must reach the server once.
TEST(HttpClientTest, ARequestWhoseConnectionIsResetReachesTheServerOnce)
{
    const QString closed = QStringLiteral("La conexión con 127.0.0.1 se cerró antes de terminar la respuesta.");
    const RoundTrip cases[] = {
        {"get", "GET", {}, [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray) { return c.get(u, h); }},
        {"post", "POST", "{}", [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray b) { return c.post(u, b, h); }},
        {"patch", "PATCH", "{}", [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray b) { return c.patch(u, b, h); }},
        {"put", "PUT", "{}", [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray b) { return c.put(u, b, h); }},
        {"delete", "DELETE", {}, [](HttpClient& c, QUrl u, HttpHeaders h, QByteArray) { return c.del(u, h); }},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ResettingServer per case, so the request lines logged are this case's alone.
        ResettingServer server;
        HttpClient client;
        const auto failure = failureOf(c.call(client, server.url("/x"), {}, c.body));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), NetworkError::ConnectionClosed);
        EXPECT_EQ(failure->message(), closed);
        // Exactly one request line: the client did not send the request again after the reset.
        EXPECT_EQ(server.requestLines(), QList<QByteArray>{c.method + " /x HTTP/1.1"});
    }

    // The second request goes on the connection the first one left open.
    ResettingServer reused(1);
    HttpClient client;
    EXPECT_EQ(await(client.get(reused.url("/first"))).body, "ok");
    const auto failure = failureOf(client.get(reused.url("/second")));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message(), closed);
    // Each path appears once: the second request was not resent on a new connection either.
    EXPECT_EQ(reused.requestLines(), (QList<QByteArray>{"GET /first HTTP/1.1", "GET /second HTTP/1.1"}));
}

// A redirect that keeps the method still goes to the new address (it rewinds the body that a
// resend may not).
TEST(HttpClientTest, ARedirectThatKeepsTheMethodIsFollowed)
{
    FakeHttpServer server;
    // 308 and 307 keep the method, so the GET and the DELETE are repeated at /new under their own
    // methods.
    server.on("GET", "/old", FakeHttpReply::redirect(server.url("/new").toString(), 308));
    server.on("GET", "/new", FakeHttpReply::text("moved"));
    server.on("DELETE", "/gone", FakeHttpReply::redirect(server.url("/new").toString(), 307));
    server.on("DELETE", "/new", FakeHttpReply::withStatus(204));
    HttpClient client;
    EXPECT_EQ(await(client.get(server.url("/old"))).body, "moved");
    EXPECT_EQ(await(client.del(server.url("/gone"))).statusCode, 204);
    EXPECT_EQ(server.requests("GET", "/new").size(), 1);
    // Each redirect was followed once, to the route for its own method.
    EXPECT_EQ(server.requests("DELETE", "/new").size(), 1);
}

// An owner of a client that it drops the moment a request of it ends.
struct Owner {
    // The client lives only through this pointer, so deleting the Owner destroys the client.
    std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>();
};

QCoro::Task<QString> requestThenDropTheOwner(Owner* owner, QUrl url, RequestOptions options)
{
    QString outcome;
    try {
        const HttpResponse r = co_await owner->client->get(url, {}, options);
        outcome = QString::number(r.statusCode);
    } catch (const NetworkFailure& f) {
        outcome = f.message();
    }
    // Deleted right after the request ends, whether it answered or failed; outcome was already
    // copied out of the response or failure.
    delete owner;
    co_return outcome;
}

// Freed memory is scribbled over while it lives, so that a use of something already freed shows
// at once (Qt's own code is not checked by the sanitizers).
struct ScribbleFreedMemory {
    // glibc's M_PERTURB fills freed blocks with this byte while set.
    ScribbleFreedMemory() { mallopt(M_PERTURB, 0x5a); }
    // 0 turns the fill off, so it lasts only for this object's life.
    ~ScribbleFreedMemory() { mallopt(M_PERTURB, 0); }
};

TEST(HttpClientTest, AnOwnerMayDestroyItsClientTheMomentARequestEnds)
{
    // Held for the whole test, so every case runs with freed memory filled.
    const ScribbleFreedMemory scribble;
    FakeHttpServer server;
    server.on("GET", "/slow", FakeHttpReply::text("late").withHeadersDelay(5s));
    server.on("GET", "/slow-body", FakeHttpReply::text(QByteArray(1000, 'x')).withBodyDelay(5s));
    server.on("GET", "/quick", FakeHttpReply::text("ok"));
    struct Case {
        const char* name;
        QUrl url;
        RequestOptions options;
        const char* outcome;
    };
    const Case cases[] = {
        {"whole exchange timed out", server.url("/slow"), {150ms, {}},
         "Tiempo de espera agotado: la solicitud a 127.0.0.1 no terminó en 150 ms."},
        {"headers timed out", server.url("/slow"), {{}, 150ms},
         "Tiempo de espera agotado: 127.0.0.1 no respondió en 150 ms."},
        {"timed out in the body", server.url("/slow-body"), {150ms, {}},
         "Tiempo de espera agotado: la solicitud a 127.0.0.1 no terminó en 150 ms."},
        {"answered", server.url("/quick"), {}, "200"},
        {"refused", FakeHttpServer::refusingUrl(), {}, "No se pudo conectar con 127.0.0.1: conexión rechazada."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The coroutine deletes the Owner itself, so nothing else frees it.
        EXPECT_EQ(await(requestThenDropTheOwner(new Owner, c.url, c.options), kBeforeSlowReply),
                  QString::fromUtf8(c.outcome));
        // Whatever the client left to the event loop runs now, after it went.
        QTimer::singleShot(50ms, [] {});
        // Runs events for up to 100 ms, time enough for the 50 ms timer to fire.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        // Deferred deletions are sent explicitly, since processEvents alone may not run them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QByteArray pattern(int size)
{
    // Uninitialized is enough, as the loop writes every byte.
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        // Values run 0 to 250 and repeat every 251 bytes: i = 0 gives 7, i = 1 gives 38, i = 8
        // gives 255 % 251 = 4.
        out[i] = static_cast<char>((i * 31 + 7) % 251);
    }
    return out;
}

TEST(HttpClientTest, DownloadStreamsASuccessfulBodyToTheSinkWithProgress)
{
    const QByteArray payload = pattern(512 * 1024);
    FakeHttpServer server;
    server.on("GET", "/PlenoraSetup.exe", FakeHttpReply::text(payload).withBodyDelay(50ms));
    TempDir dir;
    QFile file(dir.file("PlenoraSetup.exe"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    HttpClient client;
    QList<QPair<qint64, qint64>> progress;
    // download takes the request, the sink, options whose second limit bounds the wait for headers
    // at 5 s, and a callback given bytes received and total.
    const HttpResponse r = await(client.download(
        {"GET", server.url("/PlenoraSetup.exe"), {}, {}}, &file, {{}, 5s},
        [&progress](qint64 received, qint64 total) { progress.append({received, total}); }));
    file.close();

    EXPECT_EQ(r.statusCode, 200);
    // A successful body goes to the sink only; the response body stays empty.
    EXPECT_TRUE(r.body.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), payload);
    ASSERT_FALSE(progress.isEmpty());
    // The last report gives received equal to total, both the full payload size.
    EXPECT_EQ(progress.last(), (QPair<qint64, qint64>{payload.size(), payload.size()}));
    for (qsizetype i = 1; i < progress.size(); ++i) {
        // Bytes received never decrease from one report to the next.
        EXPECT_LE(progress[i - 1].first, progress[i].first);
    }
}

TEST(HttpClientTest, DownloadKeepsAnErrorBodyOutOfTheSink)
{
    FakeHttpServer server;  // no route: 404 "not found"
    TempDir dir;
    QFile file(dir.file("update.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    HttpClient client;
    const HttpResponse r = await(client.download({"GET", server.url("/gone.exe"), {}, {}}, &file));
    file.close();
    EXPECT_EQ(r.statusCode, 404);
    // An error status keeps its body in the response instead of the sink.
    EXPECT_EQ(r.body, "not found");
    // The sink got nothing, so the file stays empty.
    EXPECT_EQ(QFile(dir.file("update.bin")).size(), 0);
}

TEST(HttpClientTest, DownloadThatCannotBeWrittenFails)
{
    FakeHttpServer server;
    server.on("GET", "/update.bin", FakeHttpReply::text(pattern(64 * 1024)));
    TempDir dir;
    QFile file(dir.file("update.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Reopened read-only, so each write to it fails.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));  // writes to it fail
    HttpClient client;
    const auto failure = failureOf(client.download({"GET", server.url("/update.bin"), {}, {}}, &file));
    ASSERT_TRUE(failure.has_value());
    // A sink that refuses the bytes ends the download as WriteFailed instead of a success.
    EXPECT_EQ(failure->kind(), NetworkError::WriteFailed);
    EXPECT_EQ(failure->message(), "No se pudo escribir la descarga.");
}

}  // namespace
