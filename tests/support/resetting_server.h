#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace plenora::test {

// A server on 127.0.0.1 that reads each request whole (head and a Content-Length body), counts
// it and then resets its connection (TCP RST), as a peer that drops out does. The first
// `answered` requests get a short 200 answer on a kept-alive connection instead, so that a later
// request can meet the reset on a reused connection.
class ResettingServer {
public:
    explicit ResettingServer(int answered = 0);
    ~ResettingServer();
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;

    // "http://127.0.0.1:<port>" followed by pathAndQuery.
    QUrl url(const QString& pathAndQuery) const;
    int requestCount() const;
    // The request lines ("GET /x HTTP/1.1") in arrival order.
    QList<QByteArray> requestLines() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace plenora::test
