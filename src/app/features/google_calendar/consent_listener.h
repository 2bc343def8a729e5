#pragma once

#include "platform/net/network_stack.h"

#include <QByteArray>
#include <QString>
#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace plenora {

// The redirect that reached the consent listener.
using ConsentRequest = platform::LoopbackRequest;

// Listens for the browser's redirect after the consent on every address "localhost" stands for
// (127.0.0.1 and ::1, one port the system picks). It takes only a GET of "/" that carries the
// state this sign-in sent (with Google's code or its error); anything else that reaches it (a
// favicon, a port probe, another state) is answered 404 and it waits on. Connections that send
// nothing (browsers open spare ones) are dropped once the redirect has come, and later
// connections are closed at once. Closes the port when destroyed.
class ConsentListener {
public:
    ConsentListener();
    ~ConsentListener();
    ConsentListener(const ConsentListener&) = delete;
    ConsentListener& operator=(const ConsentListener&) = delete;

    // Whether a request is the redirect of the sign-in that sent `state`.
    static bool isRedirectFor(const ConsentRequest& request, const QString& state);

    bool listen(const QString& state)
    {
        return listener_->listen([state](const ConsentRequest& r) { return isRedirectFor(r, state); });
    }
    quint16 port() const { return listener_->port(); }
    bool isListening() const { return listener_->isListening(); }

    // The redirect, or none when none came within bound.
    QCoro::Task<std::optional<ConsentRequest>> waitForRequest(std::chrono::milliseconds bound)
    {
        return listener_->waitForRequest(bound);
    }
    // Answers the redirect: the success page, or an empty 500. Then closes the port.
    void answer(bool success);
    void close() { listener_->close(); }

private:
    std::unique_ptr<platform::LoopbackListener> listener_;
};

}  // namespace plenora
