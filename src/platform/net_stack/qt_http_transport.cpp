#include "platform/net_stack/qt_http_transport.h"

#include "platform/net/network_failure.h"

#include <QCoroNetworkReply>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

namespace plenora::platform {

namespace {

QString hostOf(const QUrl& url)
{
    const QString host = url.host();
    return host.isEmpty() ? QStringLiteral("el servidor") : host;
}

QString limitText(std::chrono::milliseconds limit)
{
    const auto ms = limit.count();
    if (ms > 0 && ms % 1000 == 0) {
        return QStringLiteral("%1 s").arg(ms / 1000);
    }
    return QStringLiteral("%1 ms").arg(ms);
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 kib = 1024;
    if (bytes > 0 && bytes % (kib * kib) == 0) {
        return QStringLiteral("%1 MB").arg(bytes / (kib * kib));
    }
    if (bytes > 0 && bytes % kib == 0) {
        return QStringLiteral("%1 KB").arg(bytes / kib);
    }
    return QStringLiteral("%1 bytes").arg(bytes);
}

// RFC 9110 token characters.
bool isToken(const QByteArray& text)
{
    if (text.isEmpty()) {
        return false;
    }
    static const QByteArray extra = "!#$%&'*+-.^_`|~";
    for (char c : text) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && !extra.contains(c)) {
            return false;
        }
    }
    return true;
}

bool isFieldValue(const QByteArray& value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

void checkRequest(const HttpRequest& request)
{
    const QUrl& url = request.url;
    const QString scheme = url.scheme();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        throw NetworkFailure(NetworkError::InvalidAddress,
                             QStringLiteral("Dirección no válida: se necesita una dirección http o https completa."));
    }
    if (!isToken(request.method)) {
        throw NetworkFailure(NetworkError::InvalidRequest, QStringLiteral("Método HTTP no válido."));
    }
    for (const auto& [name, value] : request.headers.fields()) {
        if (!isToken(name) || !isFieldValue(value)) {
            throw NetworkFailure(NetworkError::InvalidRequest,
                                 QStringLiteral("Cabecera HTTP no válida: %1.")
                                     .arg(isToken(name) ? QString::fromLatin1(name) : QStringLiteral("(nombre)")));
        }
    }
}

// Qt reports an HTTP error status (4xx, 5xx) as a reply error too; those are answers, not failures.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return (code >= 200 && error != QNetworkReply::ContentReSendError) ||
           error == QNetworkReply::ProxyAuthenticationRequiredError;
}

NetworkFailure failureFor(QNetworkReply::NetworkError error, const QString& host, bool certificateRejected)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return {NetworkError::ConnectionRefused,
                QStringLiteral("No se pudo conectar con %1: conexión rechazada.").arg(host)};
    case QNetworkReply::HostNotFoundError:
        return {NetworkError::HostNotFound, QStringLiteral("No se encontró el servidor %1.").arg(host)};
    case QNetworkReply::SslHandshakeFailedError:
        if (certificateRejected) {
            return {NetworkError::Tls, QStringLiteral("El certificado de %1 no es de confianza.").arg(host)};
        }
        return {NetworkError::Tls,
                QStringLiteral("No se pudo establecer una conexión segura con %1.").arg(host)};
    case QNetworkReply::InsecureRedirectError:
        return {NetworkError::InsecureRedirect,
                QStringLiteral("Redirección insegura rechazada: %1 redirigió a una dirección sin cifrar.").arg(host)};
    case QNetworkReply::TooManyRedirectsError:
        return {NetworkError::TooManyRedirects, QStringLiteral("Demasiadas redirecciones desde %1.").arg(host)};
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:  // broken before the answer, and not sent again
        return {NetworkError::ConnectionClosed,
                QStringLiteral("La conexión con %1 se cerró antes de terminar la respuesta.").arg(host)};
    case QNetworkReply::OperationCanceledError:
        return {NetworkError::Cancelled, QStringLiteral("Solicitud cancelada.")};
    default:
        return {NetworkError::Other,
                QStringLiteral("Error de red con %1 (código %2).").arg(host).arg(static_cast<int>(error))};
    }
}

// The bookkeeping of one running request: its time-outs, its download sink and how it ended.
// A child of the reply, so it goes with it.
class Exchange : public QObject {
public:
    enum class Ending { Normal, TotalTimeout, HeadersTimeout, IdleTimeout, Cancelled, WriteFailed, TooLarge };

    Exchange(QNetworkReply* reply, RequestOptions options, QIODevice* sink, DownloadProgress progress)
        : QObject(reply), reply_(reply), options_(options), sink_(sink), progress_(std::move(progress))
    {
        if (options_.total) {
            startTimer(totalTimer_, *options_.total, Ending::TotalTimeout);
        }
        if (options_.headers) {
            startTimer(headersTimer_, *options_.headers, Ending::HeadersTimeout);
        }
        if (options_.idle) {
            idleTimer_.setSingleShot(true);
            idleTimer_.setTimerType(Qt::PreciseTimer);
            connect(&idleTimer_, &QTimer::timeout, this, [this] { end(Ending::IdleTimeout); });
        }
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
                headersTimer_.stop();
                bodyMoved();
                // An answer that announces more than it may send is not waited for.
                const QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
                if (announced.isValid() && announced.toLongLong() > options_.maxBodyBytes) {
                    endSoon(Ending::TooLarge);
                }
            }
        });
        // A redirect that is followed starts the body anew.
        connect(reply, &QNetworkReply::redirected, this, [this] {
            body_.clear();
            received_ = 0;
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            headersTimer_.stop();
            bodyMoved();
            take();
        });
        connect(reply, &QNetworkReply::sslErrors, this,
                [this](const QList<QSslError>& errors) { certificateRejected_ = !errors.isEmpty(); });
        connect(reply, &QNetworkReply::finished, this, [this] {
            totalTimer_.stop();
            headersTimer_.stop();
            idleTimer_.stop();
        });
        if (sink_ && progress_) {
            connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
                if (streaming()) {
                    progress_(received, total);
                }
            });
        }
    }

    // Ends the request early for the given reason (the first reason wins).
    void end(Ending why)
    {
        if (ending_ != Ending::Normal || reply_->isFinished()) {
            return;
        }
        ending_ = why;
        reply_->abort();
    }

    // The response, or the failure the request ended with.
    HttpResponse result(const QString& host)
    {
        switch (ending_) {
        case Ending::TotalTimeout:
            throw NetworkFailure(NetworkError::Timeout,
                                 QStringLiteral("Tiempo de espera agotado: la solicitud a %1 no terminó en %2.")
                                     .arg(host, limitText(*options_.total)));
        case Ending::HeadersTimeout:
            throw NetworkFailure(NetworkError::Timeout,
                                 QStringLiteral("Tiempo de espera agotado: %1 no respondió en %2.")
                                     .arg(host, limitText(*options_.headers)));
        case Ending::IdleTimeout:
            throw NetworkFailure(NetworkError::Timeout,
                                 QStringLiteral("Tiempo de espera agotado: %1 dejó de enviar datos durante %2.")
                                     .arg(host, limitText(*options_.idle)));
        case Ending::Cancelled:
            throw NetworkFailure(NetworkError::Cancelled, QStringLiteral("Solicitud cancelada."));
        case Ending::WriteFailed:
            throw writeFailure();
        case Ending::TooLarge:
            throw tooLarge(host);
        case Ending::Normal:
            break;
        }
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply_->error();
        if (!status.isValid() || (error != QNetworkReply::NoError && !isStatusError(error))) {
            throw failureFor(error, host, certificateRejected_);
        }
        HttpResponse response;
        response.statusCode = status.toInt();
        response.headers = HttpHeaders(reply_->rawHeaderPairs());
        response.url = reply_->url();
        take();
        if (ending_ == Ending::WriteFailed) {
            throw writeFailure();
        }
        if (ending_ == Ending::TooLarge) {
            throw tooLarge(host);
        }
        if (!streaming()) {
            response.body = std::move(body_);
        }
        return response;
    }

private:
    static NetworkFailure writeFailure()
    {
        return {NetworkError::WriteFailed, QStringLiteral("No se pudo escribir la descarga.")};
    }

    NetworkFailure tooLarge(const QString& host) const
    {
        return {NetworkError::TooLarge, QStringLiteral("Respuesta demasiado grande: %1 envió más de %2.")
                                            .arg(host, sizeText(options_.maxBodyBytes))};
    }

    void startTimer(QTimer& timer, std::chrono::milliseconds limit, Ending why)
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this, why] { end(why); });
        timer.start(limit);
    }

    // Something of the answer came: the wait for the next piece starts again.
    void bodyMoved()
    {
        if (options_.idle && !reply_->isFinished()) {
            idleTimer_.start(*options_.idle);
        }
    }

    // Whether the body goes to the sink: only that of a 2xx answer.
    bool streaming() const
    {
        if (!sink_) {
            return false;
        }
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    }

    // Takes what has arrived of the body out of the reply, into the sink or the body kept here,
    // counting it against the limit.
    void take()
    {
        if (ending_ != Ending::Normal) {
            return;
        }
        const QByteArray chunk = reply_->readAll();
        if (chunk.isEmpty()) {
            return;
        }
        received_ += chunk.size();
        if (received_ > options_.maxBodyBytes) {
            body_.clear();
            endSoon(Ending::TooLarge);
            return;
        }
        if (!streaming()) {
            body_ += chunk;
        } else if (sink_->write(chunk) != chunk.size()) {
            stop(Ending::WriteFailed);
        }
    }

    // Ends the request for why from the event loop: Qt's reply must not be aborted inside the
    // signals that hand over its data. Nothing more of the body is taken meanwhile.
    void endSoon(Ending why)
    {
        if (ending_ != Ending::Normal) {
            return;
        }
        ending_ = why;
        QTimer::singleShot(0, this, [this] {
            if (!reply_->isFinished()) {
                reply_->abort();
            }
        });
    }

    // Ends the request for why, also when its reply has already finished.
    void stop(Ending why)
    {
        if (reply_->isFinished()) {
            if (ending_ == Ending::Normal) {
                ending_ = why;
            }
        } else {
            end(why);
        }
    }

    QNetworkReply* reply_;
    RequestOptions options_;
    QIODevice* sink_;
    DownloadProgress progress_;
    QTimer totalTimer_;
    QTimer headersTimer_;
    QTimer idleTimer_;
    Ending ending_ = Ending::Normal;
    bool certificateRejected_ = false;
    QByteArray body_;      // what has arrived of a body that is not streamed
    qint64 received_ = 0;  // bytes of the body so far
};

// The body of a request, which goes out once. Qt sends a request again by itself when its
// connection breaks before the answer begins (a reset, a kept-alive connection the server had
// closed), rewinding the body to do so, for every method; this body cannot be rewound then, so
// such a request fails instead of reaching the server twice. Only a redirect that keeps the method
// and its body (307, 308, whose answer names the new address) may rewind it. A request without a
// body gets an empty one, for the same reason.
class OnceBody : public QIODevice {
public:
    explicit OnceBody(QByteArray data) : data_(std::move(data)) { open(QIODevice::ReadOnly); }

    void setReply(QNetworkReply* reply) { reply_ = reply; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return data_.size(); }

    bool seek(qint64 pos) override
    {
        if (pos == 0 && !redirectKeepsTheBody()) {
            return false;
        }
        return QIODevice::seek(pos);
    }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        const qint64 at = pos();
        const qint64 n = std::min<qint64>(max, data_.size() - at);
        if (n <= 0) {
            return data_.isEmpty() ? 0 : -1;
        }
        std::memcpy(out, data_.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The answer just in is such a redirect: Qt clears the answer's fields once it follows one,
    // so a break on the way to the new address finds no Location and is refused.
    bool redirectKeepsTheBody() const
    {
        if (!reply_) {
            return false;
        }
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return (status == 307 || status == 308) && reply_->hasRawHeader("Location");
    }

    QByteArray data_;
    QPointer<QNetworkReply> reply_;
};

// Resumes the awaiting coroutine from the event loop, on its own turn. A reply ends from inside
// Qt's own calls (an abort by a time-out, a client being destroyed); the caller must not run
// there, as it may destroy the client, and with it the reply whose call is still on the stack.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { QTimer::singleShot(0, [h]() { h.resume(); }); }
    void await_resume() const noexcept {}
};

}  // namespace

QtHttpTransport::QtHttpTransport()
{
    manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttpTransport::~QtHttpTransport()
{
    // End running requests before the manager deletes their replies, so that every awaiting task
    // resumes (with "Solicitud cancelada.") instead of waiting for ever.
    const QList<QNetworkReply*> replies = manager_.findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        for (QObject* child : reply->children()) {
            if (auto* exchange = dynamic_cast<Exchange*>(child)) {
                exchange->end(Exchange::Ending::Cancelled);
            }
        }
    }
}

bool QtHttpTransport::addTrustedCaCertificates(const QByteArray& pem)
{
    const QList<QSslCertificate> certs = QSslCertificate::fromData(pem, QSsl::Pem);
    if (certs.isEmpty()) {
        return false;
    }
    extraCas_ += certs;
    // Setting the CA list turns off the system's on-demand loading, so the system's certificates
    // are put in explicitly.
    caCertificates_ = QSslConfiguration::systemCaCertificates() + extraCas_;
    return true;
}

int QtHttpTransport::runningRequests() const
{
    int n = 0;
    for (QNetworkReply* reply : manager_.findChildren<QNetworkReply*>()) {
        if (reply->isRunning()) {
            ++n;
        }
    }
    return n;
}

QCoro::Task<HttpResponse> QtHttpTransport::run(HttpRequest request, RequestOptions options, QIODevice* sink,
                                               DownloadProgress progress)
{
    // Everything before the co_await runs at the call, while this client surely lives. After it
    // only locals are used: the client may be gone by then.
    checkRequest(request);
    const QString host = hostOf(request.url);
    QNetworkReply* reply = start(request);
    QPointer<Exchange> exchange = new Exchange(reply, options, sink, std::move(progress));
    co_await reply;
    // The outcome is taken while the reply surely lives; from the next turn on, only locals.
    std::optional<HttpResponse> response;
    std::exception_ptr failure;
    if (!exchange) {
        failure = std::make_exception_ptr(NetworkFailure(NetworkError::Cancelled, QStringLiteral("Solicitud cancelada.")));
    } else {
        try {
            response = exchange->result(host);
        } catch (...) {
            failure = std::current_exception();
        }
        reply->deleteLater();
    }
    NextTurn nextTurn;  // named: see KeyedSerialQueue::runOn
    co_await nextTurn;
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return std::move(*response);
}

QNetworkReply* QtHttpTransport::start(const HttpRequest& request)
{
    QNetworkRequest req(request.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // HTTP/1.1 only: the one protocol whose resends the body below is known to stop.
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    // Repeated fields travel as one, their values joined as HTTP allows.
    QList<QByteArray> names;
    for (const auto& field : request.headers.fields()) {
        const bool seen = std::any_of(names.begin(), names.end(), [&](const QByteArray& n) {
            return n.compare(field.first, Qt::CaseInsensitive) == 0;
        });
        if (!seen) {
            names.append(field.first);
        }
    }
    for (const QByteArray& name : names) {
        req.setRawHeader(name, request.headers.values(name).join(", "));
    }

    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (caCertificates_) {
        ssl.setCaCertificates(*caCertificates_);
    }
    req.setSslConfiguration(ssl);

    if (request.method == "HEAD") {
        return manager_.head(req);  // answered without a body, so Qt must know it for a HEAD
    }
    // Every other request's body goes through the device that cannot be rewound for a resend.
    auto* body = new OnceBody(request.body);
    QNetworkReply* reply = manager_.sendCustomRequest(req, request.method, body);
    body->setParent(reply);
    body->setReply(reply);
    return reply;
}

}  // namespace plenora::platform
