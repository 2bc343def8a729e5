#pragma once

#include "platform/system/failure.h"

#include <QByteArray>
#include <QString>

namespace plenora::platform {

struct HttpResponse;

// The cloud answered with a status other than 2xx. The message is the cloud's own error text
// (the first non-empty text of "msg", "message", "error_description" and "error" in its JSON
// body), or "Error del servidor (<status>)" when the body has none.
class CloudFailure : public Failure {
public:
    CloudFailure(int status, QString message, QString code = {});

    static CloudFailure fromResponse(const HttpResponse& response);
    // The message a body of that status gives, as described above.
    static QString messageFor(int status, const QByteArray& body);

    int status() const noexcept { return status_; }
    // The cloud's error code ("error_code", else a text "code"), empty when it gave none.
    const QString& code() const noexcept { return code_; }

private:
    int status_;
    QString code_;
};

// The cloud's answer to a table request itself was not 2xx (not that of a session renewal made on
// the request's way, which fails as a CloudFailure).
class CloudTableFailure : public CloudFailure {
public:
    explicit CloudTableFailure(CloudFailure failure) : CloudFailure(std::move(failure)) {}
};

}  // namespace plenora::platform
