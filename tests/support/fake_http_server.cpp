#include "support/fake_http_server.h"

#include "support/test_certificates.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QUrlQuery>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace plenora::test {

namespace {

// Header names are compared without regard to case, so "apikey" finds "ApiKey"; both header() and
// hasHeader() go through this.
bool sameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Copies by explicit size, so bytes after an embedded NUL are kept.
QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Key of the routes table, e.g. ("GET", "/rest/v1/habits") gives "GET /rest/v1/habits"; on() and
// handle() must build it the same way.
QString routeKey(const QByteArray& method, const QString& path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

}  // namespace

// Returns the first match in arrival order; a missing header and an empty one both give an empty
// array, which is why hasHeader exists.
QByteArray FakeHttpRequest::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers) {
        if (sameName(n, name)) {
            return v;
        }
    }
    return {};
}

bool FakeHttpRequest::hasHeader(const QByteArray& name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& f) { return sameName(f.first, name); });
}

// Parses rawQuery anew on each call; an absent parameter and one with an empty value both give an
// empty string.
QString FakeHttpRequest::param(const QString& name) const
{
    return QUrlQuery(QString::fromLatin1(rawQuery)).queryItemValue(name, QUrl::FullyDecoded);
}

bool FakeHttpRequest::hasParam(const QString& name) const
{
    return QUrlQuery(QString::fromLatin1(rawQuery)).hasQueryItem(name);
}

FakeHttpReply FakeHttpReply::text(QByteArray body, int status)
{
    FakeHttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

FakeHttpReply FakeHttpReply::json(QByteArray body, int status)
{
    FakeHttpReply r = text(std::move(body), status);
    r.contentType = "application/json";
    return r;
}

FakeHttpReply FakeHttpReply::withStatus(int status)
{
    return text({}, status);
}

FakeHttpReply FakeHttpReply::redirect(const QString& location, int status)
{
    // withHeader returns a reference into the temporary, which is copied into the returned value.
    return text({}, status).withHeader("Location", location.toUtf8());
}

FakeHttpReply& FakeHttpReply::withHeader(QByteArray name, QByteArray value)
{
    headers.append({std::move(name), std::move(value)});
    return *this;
}

FakeHttpReply& FakeHttpReply::withHeadersDelay(std::chrono::milliseconds delay)
{
    headersDelay = delay;
    return *this;
}

FakeHttpReply& FakeHttpReply::withBodyDelay(std::chrono::milliseconds delay)
{
    bodyDelay = delay;
    return *this;
}

FakeHttpReply& FakeHttpReply::withCutBody()
{
    cutBody = true;
    return *this;
}

// A size of zero or less leaves chunking off, since handle only chunks when chunkBytes > 0.
FakeHttpReply& FakeHttpReply::inChunks(qsizetype bytes, bool endlessly)
{
    chunkBytes = bytes;
    endless = endlessly;
    return *this;
}

// Owned jointly by the FakeHttpServer and its loop thread, so a detached loop thread can still use
// it after the server object is gone.
struct FakeHttpServer::State {
    // How long the server's loop may take to begin before the server is given up.
    static constexpr std::chrono::seconds kStartBound{10};

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::atomic<bool> loopEnded{false};
    bool tls = false;
    int port = 0;

    // Guards stopping, log and routes; stopped is signalled once stopping turns true.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    QList<FakeHttpRequest> log;
    QHash<QString, FakeHttpHandler> routes;

    // Waits for the delay; false when the server stops meanwhile.
    bool pause(std::chrono::milliseconds delay)
    {
        std::unique_lock lock(mutex);
        // wait_for with a predicate returns true only when stopping became true, so the negation
        // is false on stop; with a zero delay it only checks stopping.
        return !stopped.wait_for(lock, delay, [this] { return stopping; });
    }

    void handle(const httplib::Request& req, httplib::Response& res)
    {
        FakeHttpRequest r;
        r.method = bytes(req.method);
        r.path = QString::fromStdString(req.path);
        r.target = bytes(req.target);
        // The target is split at its first "?", e.g. "/a%20b?x=1" gives rawPath "/a%20b" and
        // rawQuery "x=1".
        const qsizetype q = r.target.indexOf('?');
        const QByteArray rawPath = q < 0 ? r.target : r.target.left(q);
        r.rawQuery = q < 0 ? QByteArray() : r.target.mid(q + 1);
        for (const auto& [name, value] : req.headers) {
            r.headers.append({bytes(name), bytes(value)});
        }
        r.body = bytes(req.body);

        FakeHttpHandler handler;
        {
            std::lock_guard lock(mutex);
            // The request is logged before any handler runs, so it shows in requests() even if its
            // handler blocks.
            log.append(r);
            // The path as sent is tried before the decoded one: a route for "/a%20b" or for "/a b"
            // both match a request for "/a%20b".
            handler = routes.value(routeKey(r.method, QString::fromLatin1(rawPath)));
            if (!handler) {
                handler = routes.value(routeKey(r.method, r.path));
            }
            if (!handler && r.method == "HEAD") {  // answered like GET, without the body
                handler = routes.value(routeKey("GET", QString::fromLatin1(rawPath)));
                if (!handler) {
                    handler = routes.value(routeKey("GET", r.path));
                }
            }
        }
        // The handler runs with the mutex released, so it may call on(), requests() or sleep
        // without blocking other requests on the non-recursive mutex.
        const FakeHttpReply reply = handler ? handler(r) : FakeHttpReply::text("not found", 404);

        // When the server stops during the headers delay, the reply is dropped and a bare 503 is
        // sent.
        if (reply.headersDelay.count() > 0 && !pause(reply.headersDelay)) {
            res.status = 503;
            return;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            res.set_header(name.toStdString(), value.toStdString());
        }
        const std::string contentType = reply.contentType.toStdString();
        // The body and the sent counter live in shared pointers because httplib keeps and calls
        // the provider repeatedly after handle returns.
        if (reply.chunkBytes > 0) {
            auto body = std::make_shared<const std::string>(reply.body.toStdString());
            auto sent = std::make_shared<size_t>(0);
            const size_t chunk = size_t(reply.chunkBytes);
            const bool endless = reply.endless;
            res.set_chunked_content_provider(
                contentType, [this, body, sent, chunk, endless](size_t, httplib::DataSink& sink) {
                    // pause(0) only checks stopping; returning false makes httplib drop the
                    // connection, which also ends an empty chunked body.
                    if (!pause(std::chrono::milliseconds(0)) || body->empty()) {
                        return false;
                    }
                    // The offset wraps around the body, e.g. 10 bytes in chunks of 4 are sent as
                    // 4, 4, 2; then without endless the sink is closed, and with endless the next
                    // chunk starts again at byte 0.
                    const size_t at = *sent % body->size();
                    if (!endless && *sent >= body->size()) {
                        sink.done();
                        return true;
                    }
                    const size_t n = std::min(chunk, body->size() - at);
                    *sent += n;
                    return sink.write(body->data() + at, n);
                });
            return;
        }
        if (reply.bodyDelay.count() <= 0 && !reply.cutBody) {
            res.set_content(reply.body.toStdString(), contentType);
            return;
        }
        auto body = std::make_shared<const std::string>(reply.body.toStdString());
        // For a 5-byte body half is 2: the first call sends bytes 0 and 1, the next (offset 2)
        // sends the other 3; with fewer than two bytes half is 0 and the first call goes straight
        // to the cut or delay step.
        const size_t half = body->size() / 2;
        const auto delay = reply.bodyDelay;
        const bool cut = reply.cutBody;
        res.set_content_provider(
            body->size(), contentType,
            [this, body, half, delay, cut](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset < half) {
                    return sink.write(body->data(), half);
                }
                // Returning false closes the connection after the first half, although
                // Content-Length announced the whole body.
                if (cut) {
                    return false;
                }
                if (delay.count() > 0 && !pause(delay)) {
                    return false;
                }
                return sink.write(body->data() + half, body->size() - half);
            });
    }
};

FakeHttpServer::FakeHttpServer(FakeHttpTls tls) : state_(std::make_shared<State>())
{
    State* s = state_.get();
    const TestCertificate* cert = nullptr;
    switch (tls) {
    case FakeHttpTls::None:
        break;
    case FakeHttpTls::Trusted:
        cert = &TestCertificates::instance().server();
        break;
    case FakeHttpTls::WrongHost:
        cert = &TestCertificates::instance().wrongHost();
        break;
    case FakeHttpTls::Untrusted:
        cert = &TestCertificates::instance().untrusted();
        break;
    }
    if (cert) {
        // The TLS server takes the test certificate and key; tls only changes the scheme baseUrl
        // reports.
        s->server = std::make_unique<httplib::SSLServer>(cert->certificate.get(), cert->key.get());
        s->tls = true;
    } else {
        s->server = std::make_unique<httplib::Server>();
    }
    // is_valid is false when the server, e.g. its TLS context, could not be built.
    if (!s->server->is_valid()) {
        throw std::runtime_error("FakeHttpServer: the server could not be set up");
    }
    // A catch-all pattern for each method hands everything to handle, so routing comes from the
    // routes table and not from httplib.
    const auto handler = [s](const httplib::Request& req, httplib::Response& res) { s->handle(req, res); };
    const std::string any = ".*";
    s->server->Get(any, handler);
    s->server->Post(any, handler);
    s->server->Put(any, handler);
    s->server->Patch(any, handler);
    s->server->Delete(any, handler);
    s->server->Options(any, handler);

    s->port = s->server->bind_to_any_port("127.0.0.1");
    if (s->port <= 0) {
        throw std::runtime_error("FakeHttpServer: no port on 127.0.0.1");
    }
    // The thread holds the state too, so that it can be let go below.
    s->thread = std::thread([state = state_] {
        // Blocks until stop() ends the loop; loopEnded lets the constructor tell an early exit
        // from a slow start.
        state->server->listen_after_bind();
        state->loopEnded = true;
    });
    // stop() only ends a loop that has begun, so wait for it: a loop that ends without having
    // begun, or that has not begun within the bound, fails the test that made the server.
    const auto end = std::chrono::steady_clock::now() + State::kStartBound;
    // Polls each millisecond until the loop runs, the loop ends, or kStartBound passes.
    while (!s->server->is_running()) {
        if (s->loopEnded) {
            s->thread.join();
            throw std::runtime_error("FakeHttpServer: the server on 127.0.0.1:" + std::to_string(s->port) +
                                     " ended without listening");
        }
        if (std::chrono::steady_clock::now() >= end) {
            // Nothing can end a loop that has not begun: its thread is let go, with the state.
            s->thread.detach();
            throw std::runtime_error("FakeHttpServer: the server on 127.0.0.1:" + std::to_string(s->port) +
                                     " did not begin listening within " + std::to_string(State::kStartBound.count()) +
                                     " s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Stopping is raised and every pause woken first, so delayed and chunked replies give up at once;
// only then is the loop ended and its thread joined.
FakeHttpServer::~FakeHttpServer()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->stopped.notify_all();
    state_->server->stop();
    state_->thread.join();
}

void FakeHttpServer::on(const QByteArray& method, const QString& path, FakeHttpReply reply)
{
    // The reply is captured by value and the same copy is returned for every matching request.
    on(method, path, FakeHttpHandler([reply](const FakeHttpRequest&) { return reply; }));
}

void FakeHttpServer::on(const QByteArray& method, const QString& path, FakeHttpHandler handler)
{
    std::lock_guard lock(state_->mutex);
    // QHash::insert replaces an earlier reply for the same method and path.
    state_->routes.insert(routeKey(method, path), std::move(handler));
}

QUrl FakeHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                    .arg(state_->tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(state_->port));
}

QUrl FakeHttpServer::url(const QString& pathAndQuery) const
{
    // Plain string concatenation, so pathAndQuery should start with "/"; TolerantMode keeps its
    // percent-encoding as written.
    return QUrl(baseUrl().toString() + pathAndQuery, QUrl::TolerantMode);
}

int FakeHttpServer::port() const
{
    return state_->port;
}

QList<FakeHttpRequest> FakeHttpServer::requests() const
{
    std::lock_guard lock(state_->mutex);
    // Returns a copy, so callers can read it while the server keeps logging.
    return state_->log;
}

qsizetype FakeHttpServer::requestCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->log.size();
}

// Filters a snapshot; the method is compared exactly and the path in its decoded form.
QList<FakeHttpRequest> FakeHttpServer::requests(const QByteArray& method, const QString& path) const
{
    QList<FakeHttpRequest> out;
    for (const FakeHttpRequest& r : requests()) {
        if (r.method == method && r.path == path) {
            out.append(r);
        }
    }
    return out;
}

void FakeHttpServer::clearRequests()
{
    std::lock_guard lock(state_->mutex);
    state_->log.clear();
}

QUrl FakeHttpServer::refusingUrl(const QString& pathAndQuery)
{
    // Listening on port 0 gets a free port from the system; closing the probe leaves that port
    // with no listener, so connections to it are refused.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("FakeHttpServer: no free port on 127.0.0.1");
    }
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(pathAndQuery), QUrl::TolerantMode);
}

}  // namespace plenora::test
