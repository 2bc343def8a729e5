#include "fuzz_support.h"

#include "platform/net/network_stack.h"
#include "platform/net_stack/qt_network_stack.h"
#include "platform/system/failure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace plenora::platform {

namespace {

struct Answer {
    int status = 200;
    QByteArray body;
    int answered = 0;
};

Answer& answer()
{
    static Answer a;
    return a;
}

class AnsweringTransport : public HttpTransport {
public:
    bool addTrustedCaCertificates(const QByteArray&) override { return true; }
    QCoro::Task<HttpResponse> run(HttpRequest request, RequestOptions, QIODevice*, DownloadProgress) override
    {
        ++answer().answered;
        HttpResponse response;
        response.statusCode = answer().status;
        response.body = answer().body;
        response.url = request.url;
        co_return response;
    }
    int runningRequests() const override { return 0; }
};

class AlwaysOnline : public Connectivity {
public:
    QCoro::Task<QList<ConnectionKind>> checkConnectivity() override { co_return QList<ConnectionKind>{ConnectionKind::Wifi}; }
};

// Only HTTP is answered; the loopback listener is the real one (a harness's own client reaches
// it over a real socket); the keychain and the knock channel are not for harnesses.
class AnsweringStack : public NetworkStack {
public:
    std::unique_ptr<HttpTransport> httpTransport() override { return std::make_unique<AnsweringTransport>(); }
    std::shared_ptr<Connectivity> systemConnectivity() override { return std::make_shared<AlwaysOnline>(); }
    std::unique_ptr<KeychainEntries> keychain(QString) override { throw Failure(QStringLiteral("sin llavero")); }
    std::unique_ptr<LoopbackListener> loopbackListener() override
    {
        return QtNetworkStack::instance().loopbackListener();
    }
    std::unique_ptr<KnockChannel> openKnockChannel(const QString&, std::function<void()>) override { return nullptr; }
    void knock(const QString&) override {}
};

NetworkStack* openAnswering()
{
    static AnsweringStack stack;
    return &stack;
}

}  // namespace

// The harnesses' own stack, in place of the program's (one definition is linked into each program).
NetworkStackSource networkStackSource()
{
    return {&openAnswering, true};
}

}  // namespace plenora::platform

namespace plenora::fuzz {

void start(int* argc, char*** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt gets the program's name alone: it would take out of the arguments those it knows,
    // and the rest are libFuzzer's. Kept for the process's life.
    static int qtArgc = 1;
    static char* qtArgv[] = {*argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz"), nullptr};
    new QGuiApplication(qtArgc, qtArgv);
}

void answerWith(int status, QByteArray body)
{
    platform::answer().status = status;
    platform::answer().body = std::move(body);
}

int requestsAnswered() { return platform::answer().answered; }

int statusFrom(const uint8_t*& data, size_t& size)
{
    if (size == 0) {
        return 200;
    }
    static const int statuses[] = {200, 200, 200, 200, 200, 200, 201, 204, 400, 401, 403, 404, 422, 429, 500, 503};
    const int status = statuses[data[0] % 16];
    ++data;
    --size;
    return status;
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString text(const uint8_t* data, size_t size) { return QString::fromUtf8(bytes(data, size)); }

namespace detail {
void runUntil(const bool& done)
{
    // The fake exchanges end at once; a task resumes on the loop's next turns (or after a timer).
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (!done) {
        std::fprintf(stderr, "fuzz: a task did not end within 10 s\n");
        std::abort();
    }
}
}  // namespace detail

}  // namespace plenora::fuzz
