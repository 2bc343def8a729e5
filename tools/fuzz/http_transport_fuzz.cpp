// Raw HTTP answers as the program's HTTP transport reads them: a server on 127.0.0.1 writes the
// bytes under test as its whole answer to each request and closes the connection. The first
// byte picks whether the body is kept in memory or written to a file as a download is.
#include "fuzz_support.h"

#include "platform/net_stack/qt_http_transport.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>

using namespace plenora;
using namespace std::chrono_literals;

namespace {
QTcpServer* server = nullptr;
platform::QtHttpTransport* transport = nullptr;
QByteArray answer;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::start(argc, argv);
    server = new QTcpServer();
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        std::abort();
    }
    QObject::connect(server, &QTcpServer::newConnection, [] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            // The request is not looked at: the answer goes out once it has come.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                if (socket->property("answered").toBool()) {
                    return;
                }
                socket->setProperty("answered", true);
                socket->write(answer);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    transport = new platform::QtHttpTransport();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const bool download = size > 0 && (data[0] & 1);
    if (size > 0) {
        ++data;
        --size;
    }
    answer = fuzz::bytes(data, size);
    platform::HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/r").arg(server->serverPort()));
    platform::RequestOptions options;
    options.total = 3000ms;
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    fuzz::run(transport->run(std::move(request), options, download ? &sink : nullptr, {}));
    return 0;
}
