/*
 * Lets a second start of the program signal the first one through a named local socket. The first
 * start opens a channel that runs knocked once for each connection it receives. The second start
 * calls knock, which connects and hangs up at once. The returned channel only owns the server, so
 * the channel listens for as long as it lives.
 */
#include "platform/net_stack/qt_network_stack.h"

#include "platform/system/debug_log.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace plenora::platform {

namespace {

class LocalKnockChannel : public KnockChannel {
public:
    explicit LocalKnockChannel(std::unique_ptr<QLocalServer> server) : server_(std::move(server)) {}

private:
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace

std::unique_ptr<KnockChannel> QtNetworkStack::openKnockChannel(const QString& name, std::function<void()> knocked)
{
    auto server = std::make_unique<QLocalServer>();
    // Only the same user may connect.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);  // a channel left by a program that was killed
    if (!server->listen(name)) {
        debugLog(QStringLiteral("InstanceLock: sin canal para la segunda apertura: ") + server->errorString());
        return nullptr;
    }
    QLocalServer* s = server.get();
    QObject::connect(s, &QLocalServer::newConnection, s, [s, knocked = std::move(knocked)] {
        // Several connections can be pending behind one signal, so each gets its own knocked call.
        while (QLocalSocket* socket = s->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            knocked();
        }
    });
    return std::make_unique<LocalKnockChannel>(std::move(server));
}

void QtNetworkStack::knock(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // With no channel to reach, this gives up after one second without reporting it.
    if (socket.waitForConnected(1000)) {
        socket.disconnectFromServer();
    }
}

}  // namespace plenora::platform
