#include "platform/net_stack/qt_network_stack.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <coroutine>

namespace plenora::platform {

namespace {

// A request head larger than this is not a browser's redirect.
constexpr qsizetype kMaxRequestHead = 16 * 1024;

void dropSocket(QTcpSocket* socket)
{
    if (socket) {
        socket->abort();
        socket->deleteLater();
    }
}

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
    TcpLoopbackListener() : server_(std::make_unique<QTcpServer>()) {}

    ~TcpLoopbackListener() override
    {
        close();
        if (first_) {
            dropSocket(first_);
        }
    }

    bool listen() override
    {
        QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this]() { onNewConnection(); });
        return server_->listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const override { return server_->serverPort(); }

    bool isListening() const override { return server_->isListening(); }

    QCoro::Task<std::optional<LoopbackRequest>> waitForRequest(std::chrono::milliseconds bound) override
    {
        if (request_) {
            co_return std::optional<LoopbackRequest>(request_);
        }
        auto waiter = std::make_shared<Waiter>();
        waiter_ = waiter;
        waiter->timer.setSingleShot(true);
        QObject::connect(&waiter->timer, &QTimer::timeout, &waiter->timer, [this]() { settle(); });
        waiter->timer.start(bound);
        SettledAwaiter wait{waiter, &waiter->settled, &waiter->handle};
        co_await wait;
        waiter_.reset();
        co_return std::optional<LoopbackRequest>(request_);
    }

    void answer(const QByteArray& response) override
    {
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
        server_->close();
        for (const QPointer<QTcpSocket>& socket : pending_) {
            dropSocket(socket);
        }
        pending_.clear();
    }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        bool settled = false;
        QTimer timer;
    };

    void onNewConnection()
    {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(nullptr);
            if (request_) {
                dropSocket(socket);
                continue;
            }
            pending_.append(QPointer<QTcpSocket>(socket));
            QObject::connect(socket, &QTcpSocket::readyRead, server_.get(), [this, socket]() { onReadyRead(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket]() { socket->deleteLater(); });
        }
    }

    void onReadyRead(QTcpSocket* socket)
    {
        if (request_) {
            return;
        }
        QByteArray head = socket->property("consentHead").toByteArray() + socket->readAll();
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (head.size() > kMaxRequestHead) {
                pending_.removeAll(QPointer<QTcpSocket>(socket));
                dropSocket(socket);
            } else {
                socket->setProperty("consentHead", head);
            }
            return;
        }
        const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
        LoopbackRequest request;
        request.method = line.value(0);
        request.target = line.value(1);
        request.query = QUrlQuery(QUrl::fromEncoded(request.target).query(QUrl::FullyEncoded));
        request_ = std::move(request);
        first_ = socket;
        // Only this request counts: every other connection goes, and no new one is taken.
        for (const QPointer<QTcpSocket>& other : pending_) {
            if (other && other != socket) {
                dropSocket(other);
            }
        }
        pending_.clear();
        server_->pauseAccepting();
        settle();
    }

    void settle()
    {
        if (!waiter_ || waiter_->settled) {
            return;
        }
        waiter_->settled = true;
        waiter_->timer.stop();
        if (std::coroutine_handle<> h = waiter_->handle) {
            waiter_->handle = nullptr;
            // Resumed from the event loop, never from inside a socket's signal.
            QTimer::singleShot(0, [h]() { h.resume(); });
        }
    }

    std::unique_ptr<QTcpServer> server_;
    QList<QPointer<QTcpSocket>> pending_;
    QPointer<QTcpSocket> first_;
    std::optional<LoopbackRequest> request_;
    std::shared_ptr<Waiter> waiter_;
};

}  // namespace

std::unique_ptr<LoopbackListener> QtNetworkStack::loopbackListener()
{
    return std::make_unique<TcpLoopbackListener>();
}

}  // namespace plenora::platform
