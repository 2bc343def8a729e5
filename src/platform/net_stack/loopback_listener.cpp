#include "platform/net_stack/qt_network_stack.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <coroutine>
#include <vector>

namespace plenora::platform {

namespace {

// A request head larger than this is not a browser's redirect.
constexpr qsizetype kMaxRequestHead = 16 * 1024;
// Ports tried before giving up when another program holds the ::1 side of each.
constexpr int kPortAttempts = 8;

// Empty reply with Connection: close, sent to requests the filter refuses.
const QByteArray kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// Takes null, since QPointer entries may already be gone. deleteLater lets it run from inside that
// socket's own signal.
void dropSocket(QTcpSocket* socket)
{
    if (socket) {
        socket->abort();
        socket->deleteLater();
    }
}

// Skips suspending when already settled, and otherwise leaves the handle for settle() to resume.
// keep holds the Waiter alive while suspended, even after waiter_ is reset.
struct SettledAwaiter {
    std::shared_ptr<void> keep;
    bool* settled;
    std::coroutine_handle<>* slot;
    bool await_ready() const noexcept { return *settled; }
    void await_suspend(std::coroutine_handle<> h) { *slot = h; }
    void await_resume() const noexcept {}
};

class TcpLoopbackListener : public LoopbackListener {
public:
    ~TcpLoopbackListener() override
    {
        // With waiter_ gone, the settle() inside close() does nothing, so no coroutine is
        // scheduled to resume into this destroyed listener.
        waiter_.reset();  // nothing is resumed from here
        close();
        if (first_) {
            dropSocket(first_);
        }
    }

    bool listen(LoopbackFilter accept) override
    {
        accept_ = std::move(accept);
        for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
            auto v4 = std::make_unique<QTcpServer>();
            if (!v4->listen(QHostAddress::LocalHost, 0)) {
                return false;
            }
            auto v6 = std::make_unique<QTcpServer>();
            const bool both = v6->listen(QHostAddress::LocalHostIPv6, v4->serverPort());
            if (!both && v6->serverError() == QAbstractSocket::AddressInUseError) {
                continue;  // a browser trying ::1 first would reach that other program
            }
            // Without ::1 on this machine nobody can listen there, and browsers use 127.0.0.1.
            servers_.push_back(std::move(v4));
            if (both) {
                servers_.push_back(std::move(v6));
            }
            for (const auto& server : servers_) {
                QTcpServer* s = server.get();
                QObject::connect(s, &QTcpServer::newConnection, s, [this, s]() { onNewConnection(s); });
            }
            return true;
        }
        return false;
    }

    // Reads 0 before listen succeeds.
    quint16 port() const override { return servers_.empty() ? 0 : servers_.front()->serverPort(); }

    bool isListening() const override { return !servers_.empty() && servers_.front()->isListening(); }

    QCoro::Task<std::optional<LoopbackRequest>> waitForRequest(std::chrono::milliseconds bound) override
    {
        // A request already taken is returned at once, on every call.
        if (request_) {
            co_return std::optional<LoopbackRequest>(request_);
        }
        auto waiter = std::make_shared<Waiter>();
        waiter_ = waiter;
        waiter->timer.setSingleShot(true);
        // A time-out settles with request_ still empty, so the wait yields no request.
        QObject::connect(&waiter->timer, &QTimer::timeout, &waiter->timer, [this]() { settle(); });
        waiter->timer.start(bound);
        SettledAwaiter wait{waiter, &waiter->settled, &waiter->handle};
        co_await wait;
        waiter_.reset();
        co_return std::optional<LoopbackRequest>(request_);
    }

    void answer(const QByteArray& response) override
    {
        // first_ is null if that socket is already gone, and then nothing is written.
        if (QTcpSocket* socket = first_) {
            socket->write(response);
            // The socket deletes itself once the answer is out and the peer is gone.
            socket->disconnectFromHost();
            first_ = nullptr;
        }
        close();
    }

    void close() override
    {
        for (const auto& server : servers_) {
            server->close();
        }
        for (const QPointer<QTcpSocket>& socket : pending_) {
            dropSocket(socket);
        }
        pending_.clear();
        // A wait under way ends now, with the request taken if there is one.
        settle();
    }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        bool settled = false;
        QTimer timer;
    };

    void onNewConnection(QTcpServer* server)
    {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            // Detached from the server, so the socket lives until it disconnects or is dropped.
            socket->setParent(nullptr);
            if (request_) {
                dropSocket(socket);
                continue;
            }
            pending_.append(QPointer<QTcpSocket>(socket));
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() { onReadyRead(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket]() { socket->deleteLater(); });
        }
    }

    void onReadyRead(QTcpSocket* socket)
    {
        // After the request is taken, or after this socket got its 404, further bytes are read and
        // discarded.
        if (request_ || socket->property("loopbackAnswered").toBool()) {
            socket->readAll();
            return;
        }
        // The head grows across reads. For example, "GET /cb HTTP/1.1\r\nHost:" is stored, and a
        // later read that brings "\r\n\r\n" completes it.
        QByteArray head = socket->property("loopbackHead").toByteArray() + socket->readAll();
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0) {
            // More than 16 KiB with no end of head drops the connection.
            if (head.size() > kMaxRequestHead) {
                pending_.removeAll(QPointer<QTcpSocket>(socket));
                dropSocket(socket);
            } else {
                socket->setProperty("loopbackHead", head);
            }
            return;
        }
        LoopbackRequest request = parseLoopbackRequest(head);
        // Without a filter, the first complete request is taken.
        if (accept_ && !accept_(request)) {
            // Not the redirect: this connection is answered and closed, the wait goes on.
            pending_.removeAll(QPointer<QTcpSocket>(socket));
            socket->setProperty("loopbackAnswered", true);
            socket->write(kNotFound);
            socket->disconnectFromHost();
            return;
        }
        request_ = std::move(request);
        first_ = socket;
        // Only this request counts: every other connection goes, and no new one is taken.
        for (const QPointer<QTcpSocket>& other : pending_) {
            if (other && other != socket) {
                dropSocket(other);
            }
        }
        pending_.clear();
        for (const auto& server : servers_) {
            server->pauseAccepting();
        }
        settle();
    }

    void settle()
    {
        // Nothing happens when no wait is running or this wait has already ended.
        if (!waiter_ || waiter_->settled) {
            return;
        }
        waiter_->settled = true;
        waiter_->timer.stop();
        // The handle is null when the wait never suspended, because it was already settled when
        // awaited.
        if (std::coroutine_handle<> h = waiter_->handle) {
            waiter_->handle = nullptr;
            // Resumed from the event loop, never from inside a socket's signal.
            QTimer::singleShot(0, [h]() { h.resume(); });
        }
    }

    std::vector<std::unique_ptr<QTcpServer>> servers_;
    LoopbackFilter accept_;
    // QPointer, because these sockets delete themselves when their peer disconnects.
    QList<QPointer<QTcpSocket>> pending_;
    QPointer<QTcpSocket> first_;
    std::optional<LoopbackRequest> request_;
    // Shared with the suspended awaiter, which keeps its own reference.
    std::shared_ptr<Waiter> waiter_;
};

}  // namespace

std::unique_ptr<LoopbackListener> QtNetworkStack::loopbackListener()
{
    return std::make_unique<TcpLoopbackListener>();
}

}  // namespace plenora::platform
