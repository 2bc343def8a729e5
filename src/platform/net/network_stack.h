#pragma once
// What needs the network libraries (Qt Network with its TLS, Kerberos and proxy libraries,
// QtKeychain): the HTTP exchanges, the system's connectivity, the keychain, the loopback listener
// of a browser sign-in and the channel a second start knocks on. The program loads them from a
// module of their own (data/network.so) once its first frame is on screen, or at the first call
// that needs them before that; a program that links them in (tests, tools, the Windows build)
// has them at once. Nothing here names a type of those libraries.
#include "platform/net/connectivity.h"
#include "platform/net/http_request.h"
#include "platform/net/http_response.h"
#include "platform/system/loaded_once.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QObject;

namespace plenora::platform {

// Called while a download runs: bytes received so far and the announced size (-1 when unknown).
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// The exchanges of one HTTP client (its own connection pool); see HttpClient for what they do.
// Destroying it ends its running exchanges with "Solicitud cancelada.".
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual bool addTrustedCaCertificates(const QByteArray& pem) = 0;
    virtual QCoro::Task<HttpResponse> run(HttpRequest request, RequestOptions options, QIODevice* sink,
                                          DownloadProgress progress) = 0;
    virtual int runningRequests() const = 0;
};

// Secrets under one service name in the system keychain. A value not there reads as none.
// Failures raise plenora::Failure with the keychain's own reason.
class KeychainEntries {
public:
    virtual ~KeychainEntries() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// A request that reached a loopback listener.
struct LoopbackRequest {
    QByteArray method;
    QByteArray target;  // path and query as sent
    QString path;       // decoded
    QUrlQuery query;
};

// The request line of an HTTP request head (the bytes up to its blank line): method, target and
// the target's decoded path and query. Whatever the bytes, a request comes out (empty parts for
// what is missing).
LoopbackRequest parseLoopbackRequest(const QByteArray& head);

// Which request a loopback listener takes.
using LoopbackFilter = std::function<bool(const LoopbackRequest&)>;

// Listens for one HTTP request, a browser's redirect, on every address the name "localhost"
// stands for: 127.0.0.1 and, where the machine has it, ::1, on one port the system picks (a port
// whose ::1 side another program holds is given up for another). Each complete request that the
// filter refuses (a favicon, a probe, a forged redirect) is answered 404 and its connection
// closed; the listener waits on. Once one is taken, connections that sent nothing (browsers open
// spare ones) are dropped and later ones closed at once. Closes the port when destroyed.
class LoopbackListener {
public:
    virtual ~LoopbackListener() = default;
    virtual bool listen(LoopbackFilter accept) = 0;
    virtual quint16 port() const = 0;
    virtual bool isListening() const = 0;
    // The request taken, or none when none came within bound.
    virtual QCoro::Task<std::optional<LoopbackRequest>> waitForRequest(std::chrono::milliseconds bound) = 0;
    // Sends the whole answer to the request taken, then closes the port.
    virtual void answer(const QByteArray& response) = 0;
    // Closes the port; a wait under way ends at once (with the request taken, if any).
    virtual void close() = 0;
};

// A local channel of this user's, open while the object lives; each knock on it runs `knocked`.
class KnockChannel {
public:
    virtual ~KnockChannel() = default;
};

class NetworkStack {
public:
    virtual ~NetworkStack() = default;

    virtual std::unique_ptr<HttpTransport> httpTransport() = 0;
    virtual std::shared_ptr<Connectivity> systemConnectivity() = 0;
    virtual std::unique_ptr<KeychainEntries> keychain(QString service) = 0;
    virtual std::unique_ptr<LoopbackListener> loopbackListener() = 0;
    // Opens the channel `name` (one left behind by a program that was killed is taken over);
    // null, with the reason in the debug log, when it cannot be opened.
    virtual std::unique_ptr<KnockChannel> openKnockChannel(const QString& name, std::function<void()> knocked) = 0;
    // Knocks on the channel `name`, waiting up to a second for it to answer.
    virtual void knock(const QString& name) = 0;
};

// The network stack, on the UI thread: loaded first when it is not there yet (waiting for a load
// begun on a thread). A stack that cannot be loaded ends the program with the reason.
NetworkStack& networkStack();
// Starts loading it on a thread of its own, when it is neither there nor being loaded.
void loadNetworkStackInBackground();
// Runs `work` on the UI thread once the stack is there: at once when it is or when it is linked
// in, else from the event loop once a load has brought it (this does not start one). Dropped if
// `context` is gone by then.
void whenNetworkStackReady(QObject* context, std::function<void()> work);

// Where the stack comes from: one of two definitions is linked into each program. The stack
// linked in gives it at once (`linked` true); the module loader opens data/network.so. `open` may
// run on any thread, once.
using NetworkStackSource = LoadSource<NetworkStack>;
NetworkStackSource networkStackSource();

}  // namespace plenora::platform
