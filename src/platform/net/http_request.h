#pragma once

#include "platform/net/http_headers.h"

#include <QByteArray>
#include <QUrl>

#include <chrono>
#include <optional>

namespace plenora::platform {

// Limits of one request. An unset limit means no limit.
struct RequestOptions {
    // The whole exchange: from sending until the last byte of the body has arrived.
    std::optional<std::chrono::milliseconds> total;
    // Until the status line and the headers of the response have arrived.
    std::optional<std::chrono::milliseconds> headers;
    // Once the headers are in: the longest wait for the next piece of the body.
    std::optional<std::chrono::milliseconds> idle = std::nullopt;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
};

}  // namespace plenora::platform
