#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

namespace plenora {

// The first request that reached the consent listener.
struct ConsentRequest {
    QByteArray method;
    QByteArray target;  // path and query as sent
    QUrlQuery query;
};

// Listens on 127.0.0.1 (a port the system picks) for the browser's redirect after the consent.
// Only the first complete request counts; connections that send nothing (browsers open spare
// ones) are dropped once it has come, and later connections are closed at once. Closes the port
// when destroyed.
class ConsentListener {
public:
    ConsentListener();
    ~ConsentListener();
    ConsentListener(const ConsentListener&) = delete;
    ConsentListener& operator=(const ConsentListener&) = delete;

    bool listen();
    quint16 port() const;
    bool isListening() const;

    // The first request, or none when none came within bound.
    QCoro::Task<std::optional<ConsentRequest>> waitForRequest(std::chrono::milliseconds bound);
    // Answers the first request: the success page, or an empty 500. Then closes the port.
    void answer(bool success);
    void close();

private:
    struct Waiter;
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void settle();

    std::unique_ptr<QTcpServer> server_;
    QList<QPointer<QTcpSocket>> pending_;
    QPointer<QTcpSocket> first_;
    std::optional<ConsentRequest> request_;
    std::shared_ptr<Waiter> waiter_;
};

}  // namespace plenora
