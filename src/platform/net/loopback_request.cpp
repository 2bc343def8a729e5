/*
 * Splits the first line of a request head on single spaces. line.value gives an empty array for
 * any missing part, so even an empty head yields a request.
 */
#include "platform/net/network_stack.h"

#include <QList>
#include <QUrl>

namespace plenora::platform {

LoopbackRequest parseLoopbackRequest(const QByteArray& head)
{
    const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
    LoopbackRequest request;
    request.method = line.value(0);
    request.target = line.value(1);
    const QUrl url = QUrl::fromEncoded(request.target);
    request.path = url.path(QUrl::FullyDecoded);
    request.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    return request;
}

}  // namespace plenora::platform
