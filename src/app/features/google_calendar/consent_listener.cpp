#include "features/google_calendar/consent_listener.h"

#include <QHostAddress>
#include <QUrl>

namespace plenora {

namespace {

// A request head larger than this is not a browser's redirect.
constexpr qsizetype kMaxRequestHead = 16 * 1024;

const QByteArray kSuccessPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Authorization successful.</title></head>"
    "<body><h2>Application has successfully obtained access credentials</h2>"
    "<p>This window can be closed now.</p></body></html>";

void dropSocket(QTcpSocket* socket)
{
    if (socket) {
        socket->abort();
        socket->deleteLater();
    }
}

}  // namespace

struct ConsentListener::Waiter {
    std::coroutine_handle<> handle;
    bool settled = false;
    QTimer timer;
};

ConsentListener::ConsentListener() : server_(std::make_unique<QTcpServer>()) {}

ConsentListener::~ConsentListener()
{
    close();
    if (first_) {
        dropSocket(first_);
    }
}

bool ConsentListener::listen()
{
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this]() { onNewConnection(); });
    return server_->listen(QHostAddress::LocalHost, 0);
}

quint16 ConsentListener::port() const { return server_->serverPort(); }

bool ConsentListener::isListening() const { return server_->isListening(); }

void ConsentListener::onNewConnection()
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

void ConsentListener::onReadyRead(QTcpSocket* socket)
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
    ConsentRequest request;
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

void ConsentListener::settle()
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

namespace {

struct SettledAwaiter {
    std::shared_ptr<void> keep;
    bool* settled;
    std::coroutine_handle<>* slot;
    bool await_ready() const noexcept { return *settled; }
    void await_suspend(std::coroutine_handle<> h) { *slot = h; }
    void await_resume() const noexcept {}
};

}  // namespace

QCoro::Task<std::optional<ConsentRequest>> ConsentListener::waitForRequest(std::chrono::milliseconds bound)
{
    if (request_) {
        co_return std::optional<ConsentRequest>(request_);
    }
    auto waiter = std::make_shared<Waiter>();
    waiter_ = waiter;
    waiter->timer.setSingleShot(true);
    QObject::connect(&waiter->timer, &QTimer::timeout, &waiter->timer, [this]() { settle(); });
    waiter->timer.start(bound);
    SettledAwaiter wait{waiter, &waiter->settled, &waiter->handle};
    co_await wait;
    waiter_.reset();
    co_return std::optional<ConsentRequest>(request_);
}

void ConsentListener::answer(bool success)
{
    if (QTcpSocket* socket = first_) {
        QByteArray reply;
        if (success) {
            reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                    QByteArray::number(kSuccessPage.size()) + "\r\nConnection: close\r\n\r\n" + kSuccessPage;
        } else {
            reply = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        socket->write(reply);
        // The socket deletes itself once the answer is out and the peer is gone.
        socket->disconnectFromHost();
        first_ = nullptr;
    }
    close();
}

void ConsentListener::close()
{
    server_->close();
    for (const QPointer<QTcpSocket>& socket : pending_) {
        dropSocket(socket);
    }
    pending_.clear();
}

}  // namespace plenora
