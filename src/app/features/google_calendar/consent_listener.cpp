/*
 * Answers the browser's redirect at the end of a consent flow, through a loopback listener taken
 * from the network stack. isRedirectFor checks an incoming request's method, path and state
 * parameter against the expected state. answer writes one complete HTTP response: the success
 * page, or an empty 500.
 */
#include "features/google_calendar/consent_listener.h"

namespace plenora {

namespace {

const QByteArray kSuccessPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Authorization successful.</title></head>"
    "<body><h2>Application has successfully obtained access credentials</h2>"
    "<p>This window can be closed now.</p></body></html>";

}  // namespace

ConsentListener::ConsentListener() : listener_(platform::networkStack().loopbackListener()) {}

ConsentListener::~ConsentListener() = default;

bool ConsentListener::isRedirectFor(const ConsentRequest& request, const QString& state)
{
    // An empty expected state never matches, so a request cannot pass without a state; the query
    // value is compared fully decoded.
    return request.method == "GET" && request.path == QStringLiteral("/") && !state.isEmpty() &&
           request.query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) == state;
}

void ConsentListener::answer(bool success)
{
    if (success) {
        // Content-Length is counted from the page bytes, and Connection: close ends the exchange
        // after this one response.
        listener_->answer("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                          QByteArray::number(kSuccessPage.size()) + "\r\nConnection: close\r\n\r\n" + kSuccessPage);
    } else {
        listener_->answer("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
}

}  // namespace plenora
