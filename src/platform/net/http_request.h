#pragma once

#include "platform/net/http_headers.h"

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <optional>

namespace plenora::platform {

// The most bytes an answer's body may have unless a request says otherwise: well above the
// largest answer of any service the program talks to (a page of calendar events, a table read
// from the cloud, a photo), and small enough that an answer never costs the program much memory
// or time to read.
inline constexpr qint64 kDefaultMaxBodyBytes = 8LL * 1024 * 1024;

// Limits of one request. An unset time limit means no time limit.
struct RequestOptions {
    // The whole exchange: from sending until the last byte of the body has arrived.
    std::optional<std::chrono::milliseconds> total;
    // Until the status line and the headers of the response have arrived.
    std::optional<std::chrono::milliseconds> headers;
    // Once the headers are in: the longest wait for the next piece of the body.
    std::optional<std::chrono::milliseconds> idle = std::nullopt;
    // The body is counted as it arrives: once it passes this many bytes (or the answer announces
    // more), the request is aborted and fails.
    qint64 maxBodyBytes = kDefaultMaxBodyBytes;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
};

}  // namespace plenora::platform
