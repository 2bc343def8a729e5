#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace plenora::test {

// One request as the fake server received it.
struct FakeHttpRequest {
    QByteArray method;
    QString path;          // percent-decoded
    QByteArray target;     // path and query exactly as sent
    QByteArray rawQuery;   // the part after "?", as sent (empty when none)
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // First value of a header (names compare case-insensitively), or empty.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // A query parameter, decoded (empty when absent).
    QString param(const QString& name) const;
    bool hasParam(const QString& name) const;
};

// What the fake server answers.
struct FakeHttpReply {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    // Pause before the status line and headers go out.
    std::chrono::milliseconds headersDelay{0};
    // Pause after the first half of the body (needs a body of two bytes or more).
    std::chrono::milliseconds bodyDelay{0};
    // Send only the first half of the body, then close the connection (Content-Length announces
    // the whole).
    bool cutBody = false;
    // Send the body in chunks of chunkBytes without announcing its length; with endless, the
    // body is sent over and over until the client goes.
    qsizetype chunkBytes = 0;
    bool endless = false;

    static FakeHttpReply text(QByteArray body, int status = 200);
    static FakeHttpReply json(QByteArray body, int status = 200);
    // An empty body with that status.
    static FakeHttpReply withStatus(int status);
    // A redirect to location.
    static FakeHttpReply redirect(const QString& location, int status = 302);

    FakeHttpReply& withHeader(QByteArray name, QByteArray value);
    FakeHttpReply& withHeadersDelay(std::chrono::milliseconds delay);
    FakeHttpReply& withBodyDelay(std::chrono::milliseconds delay);
    FakeHttpReply& withCutBody();
    FakeHttpReply& inChunks(qsizetype bytes, bool endlessly = false);
};

// Runs on the server's threads; must be thread-safe.
using FakeHttpHandler = std::function<FakeHttpReply(const FakeHttpRequest&)>;

enum class FakeHttpTls {
    None,        // plain HTTP
    Trusted,     // the test CA's certificate for 127.0.0.1 and localhost
    WrongHost,   // a certificate from the test CA for another name
    Untrusted,   // a self-signed certificate for 127.0.0.1 and localhost
};

// An HTTP(S) server on 127.0.0.1 and an ephemeral port, serving in its own threads:
//
//   FakeHttpServer server;
//   server.on("GET", "/rest/v1/habits", FakeHttpReply::json("[]"));
//   ... client.get(server.url("/rest/v1/habits?select=*")) ...
//   EXPECT_EQ(server.requests().at(0).param("select"), "*");
//
// Each method and path has one reply (a later on() replaces it); the path matches as sent or
// decoded, without the query; HEAD falls back to the GET reply. Anything else gets 404
// "not found". Every request is logged in
// arrival order, before its reply is made. Delays end early when the server stops.
class FakeHttpServer {
public:
    explicit FakeHttpServer(FakeHttpTls tls = FakeHttpTls::None);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    void on(const QByteArray& method, const QString& path, FakeHttpReply reply);
    void on(const QByteArray& method, const QString& path, FakeHttpHandler handler);

    // "http://127.0.0.1:<port>" (or https).
    QUrl baseUrl() const;
    // baseUrl followed by pathAndQuery, whose encoding is kept as written.
    QUrl url(const QString& pathAndQuery) const;
    int port() const;

    QList<FakeHttpRequest> requests() const;
    qsizetype requestCount() const;
    // Requests of one method and path (decoded).
    QList<FakeHttpRequest> requests(const QByteArray& method, const QString& path) const;
    void clearRequests();

    // An address on 127.0.0.1 where nothing listens, for refused connections.
    static QUrl refusingUrl(const QString& pathAndQuery = QStringLiteral("/"));

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace plenora::test
