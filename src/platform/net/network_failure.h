#pragma once

#include "platform/system/failure.h"

namespace plenora::platform {

// What went wrong below HTTP. An HTTP error status is never one of these: the caller gets the
// response and decides.
enum class NetworkError {
    Timeout,           // a time-out of the request ran out (the request was aborted)
    ConnectionRefused,
    HostNotFound,
    Tls,               // the peer's certificate was not trusted, or the TLS handshake failed
    InsecureRedirect,  // a redirect from https to http was refused
    TooManyRedirects,
    ConnectionClosed,  // the peer closed the connection before the response was complete
    Cancelled,         // the client went away while the request ran
    InvalidAddress,    // not an absolute http or https address
    InvalidRequest,    // a method or header field that cannot be sent as given
    WriteFailed,       // a download could not be written to its destination
    TooLarge,          // the answer's body passed the request's size limit (the request was aborted)
    Other,
};

// The failure the HTTP client raises; its message is Spanish and names at most the host, never
// the path, query or headers of the request (they may carry secrets).
class NetworkFailure : public Failure {
public:
    NetworkFailure(NetworkError kind, QString message) : Failure(std::move(message)), kind_(kind) {}

    NetworkError kind() const noexcept { return kind_; }

private:
    NetworkError kind_;
};

}  // namespace plenora::platform
