#pragma once

#include "platform/net/http_headers.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace plenora::platform {

// A response as it arrived, whatever its status.
struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray body;
    // The address that answered (after redirects).
    QUrl url;

    // 2xx.
    bool isSuccess() const { return statusCode >= 200 && statusCode < 300; }
    // The body read as UTF-8.
    QString text() const { return QString::fromUtf8(body); }
    std::optional<QByteArray> header(const QByteArray& name) const { return headers.value(name); }
};

}  // namespace plenora::platform
