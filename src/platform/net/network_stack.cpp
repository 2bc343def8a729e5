/*
 * Holds the process's one network stack in a static State. A LoadedOnce loads it at the first
 * networkStack() call or on the thread started by loadNetworkStackInBackground. A failed load is
 * replaced by UnavailableNetworkStack: its HTTP and keychain calls throw, and its listener and
 * channel stay closed. Work passed to whenNetworkStackReady waits in State until the stack is
 * taken up on the UI thread, then runs from the event loop; entries whose context object is gone
 * are skipped.
 */
#include "platform/net/network_stack.h"

#include "platform/system/failure.h"
#include "platform/system/loaded_once.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <cstdio>
#include <vector>

namespace plenora::platform {

namespace {

// What is left when the module cannot be loaded (a damaged installation): every exchange fails
// with the reason, the rest answers as a machine without those services would.
class UnavailableNetworkStack : public NetworkStack {
public:
    class Transport : public HttpTransport {
    public:
        bool addTrustedCaCertificates(const QByteArray&) override { return false; }
        // The co_return makes this a coroutine, so the throw is held in the task and raised where
        // the task is awaited.
        QCoro::Task<HttpResponse> run(HttpRequest, RequestOptions, QIODevice*, DownloadProgress) override
        {
            throw Failure(QStringLiteral("La red no está disponible: falta el módulo de red del programa."));
            co_return HttpResponse{};
        }
        int runningRequests() const override { return 0; }
    };
    class Entries : public KeychainEntries {
    public:
        QCoro::Task<std::optional<QString>> read(QString) override { fail(); co_return std::nullopt; }
        QCoro::Task<void> write(QString, QString) override { fail(); co_return; }
        QCoro::Task<void> remove(QString) override { fail(); co_return; }
        static void fail()
        {
            throw Failure(QStringLiteral("Almacén seguro no disponible: falta el módulo de red del programa."));
        }
    };
    class Unknown : public Connectivity {
    public:
        QCoro::Task<QList<ConnectionKind>> checkConnectivity() override
        {
            co_return QList<ConnectionKind>{ConnectionKind::Other};
        }
    };
    class Closed : public LoopbackListener {
    public:
        bool listen(LoopbackFilter) override { return false; }
        quint16 port() const override { return 0; }
        bool isListening() const override { return false; }
        QCoro::Task<std::optional<LoopbackRequest>> waitForRequest(std::chrono::milliseconds) override
        {
            co_return std::nullopt;
        }
        void answer(const QByteArray&) override {}
        void close() override {}
    };

    std::unique_ptr<HttpTransport> httpTransport() override { return std::make_unique<Transport>(); }
    std::shared_ptr<Connectivity> systemConnectivity() override { return std::make_shared<Unknown>(); }
    std::unique_ptr<KeychainEntries> keychain(QString) override { return std::make_unique<Entries>(); }
    std::unique_ptr<LoopbackListener> loopbackListener() override { return std::make_unique<Closed>(); }
    // Null, as when a channel cannot be opened, so the caller keeps no channel.
    std::unique_ptr<KnockChannel> openKnockChannel(const QString&, std::function<void()>) override { return nullptr; }
    void knock(const QString&) override {}
};

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

struct State {
    LoadedOnce<NetworkStack> load{networkStackSource().open};
    NetworkStack* stack = nullptr;  // UI thread: what the load gave, or the stand-in for none
    std::vector<Waiting> waiting;   // UI thread
};

State& state()
{
    static State s;
    return s;
}

NetworkStack* usable(NetworkStack* stack)
{
    if (stack) {
        return stack;
    }
    std::fprintf(stderr, "plenora: the network module could not be loaded; network services are off\n");
    static UnavailableNetworkStack unavailable;
    return &unavailable;
}

// Takes up what the load gave (waiting for a load on a thread), on the UI thread.
void takeUpLoad(State& s)
{
    // Once a stack is stored it is never replaced, so usable and its message run at most once.
    if (!s.stack) {
        s.stack = usable(s.load.take());
    }
}

void runWaiting(State& s)
{
    std::vector<Waiting> now;
    // Swapping first leaves s.waiting empty and keeps the loop off a vector that work might append
    // to.
    now.swap(s.waiting);
    for (Waiting& w : now) {
        // A QPointer reads null once its object is destroyed, so work whose context was deleted,
        // or was null from the start, is dropped.
        if (w.context) {
            w.work();
        }
    }
}

}  // namespace

NetworkStack& networkStack()
{
    State& s = state();
    if (s.stack) {
        return *s.stack;
    }
    takeUpLoad(s);
    // What waited for the stack runs from the event loop, not inside this call.
    if (!s.waiting.empty() && QCoreApplication::instance()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&s] { runWaiting(s); }, Qt::QueuedConnection);
    }
    return *s.stack;
}

void loadNetworkStackInBackground()
{
    State& s = state();
    // There is nothing to start if the stack is already taken up, if it is linked in (networkStack
    // takes it directly), or if there is no application to post the result to.
    if (s.stack || networkStackSource().linked || !QCoreApplication::instance()) {
        return;
    }
    // The callback runs on the loading thread and only posts takeUpLoad and runWaiting to the
    // application's thread, so State is touched on the UI thread alone.
    s.load.loadOnThread([&s] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&s] {
                takeUpLoad(s);
                runWaiting(s);
            },
            Qt::QueuedConnection);
    });
}

void whenNetworkStackReady(QObject* context, std::function<void()> work)
{
    State& s = state();
    // In these cases the work runs at once, after networkStack() has loaded the stack if needed;
    // context is not checked on this path.
    if (s.stack || networkStackSource().linked || !QCoreApplication::instance()) {
        networkStack();
        work();
        return;
    }
    s.waiting.push_back({QPointer<QObject>(context), std::move(work)});
}

}  // namespace plenora::platform
