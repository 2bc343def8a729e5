#pragma once

#include "platform/net/network_stack.h"

#include <QByteArray>
#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace plenora {

// The first request that reached the consent listener.
using ConsentRequest = platform::LoopbackRequest;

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

    bool listen() { return listener_->listen(); }
    quint16 port() const { return listener_->port(); }
    bool isListening() const { return listener_->isListening(); }

    // The first request, or none when none came within bound.
    QCoro::Task<std::optional<ConsentRequest>> waitForRequest(std::chrono::milliseconds bound)
    {
        return listener_->waitForRequest(bound);
    }
    // Answers the first request: the success page, or an empty 500. Then closes the port.
    void answer(bool success);
    void close() { listener_->close(); }

private:
    std::unique_ptr<platform::LoopbackListener> listener_;
};

}  // namespace plenora
