#pragma once

#include "platform/net/http_request.h"
#include "platform/net/http_response.h"
#include "platform/net/network_failure.h"
#include "platform/net/network_stack.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

class QIODevice;

namespace plenora::platform {

// An HTTP(S) client for the UI thread, with its own connection pool.
//
// - Any status the server answers with is a response, not a failure (the caller decides); only
//   trouble below HTTP fails, with a NetworkFailure whose Spanish message names the host:
//     time-out (whole exchange)   "Tiempo de espera agotado: la solicitud a <host> no terminó en <n> s."
//     time-out (headers)          "Tiempo de espera agotado: <host> no respondió en <n> s."
//     time-out (body stalled)     "Tiempo de espera agotado: <host> dejó de enviar datos durante <n> s."
//     (a limit that is not whole seconds is written in ms, e.g. "en 200 ms")
//     refused                     "No se pudo conectar con <host>: conexión rechazada."
//     unknown host                "No se encontró el servidor <host>."
//     untrusted certificate       "El certificado de <host> no es de confianza."
//     other TLS trouble           "No se pudo establecer una conexión segura con <host>."
//     https -> http redirect      "Redirección insegura rechazada: <host> redirigió a una dirección sin cifrar."
//     too many redirects          "Demasiadas redirecciones desde <host>."
//     connection cut mid-answer   "La conexión con <host> se cerró antes de terminar la respuesta."
//     client destroyed            "Solicitud cancelada."
//     bad address                 "Dirección no válida: se necesita una dirección http o https completa."
//     bad method / header field   "Método HTTP no válido." / "Cabecera HTTP no válida: <name>."
//     download not written        "No se pudo escribir la descarga."
//     body over the size limit    "Respuesta demasiado grande: <host> envió más de <n> MB."
//     (a limit that is not whole MB is written in KB or bytes)
//     anything else               "Error de red con <host> (código <Qt error number>)."
//   A time-out aborts the request, and so does a body that grows past its limit
//   (RequestOptions::maxBodyBytes, 8 MB unless the request says otherwise): the body is counted
//   as it arrives, so a longer answer is never held whole.
// - The exchanges run in the network stack (network_stack.h), which the first request loads when
//   it is not there yet; making a client loads nothing.
// - TLS peers are always verified. Extra CA certificates are trusted in addition to the
//   system's, never instead of them.
// - Redirects are followed, but never from https to http. No cookies are kept or sent unless the
//   caller sets the header itself.
// - Destroying the client ends its running requests with "Solicitud cancelada.". The tasks do not
//   use the client after that, so a caller may drop the client while awaiting.
class HttpClient : public QObject {
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Trusts the CA certificates in the PEM text as well as the system's. False, and nothing
    // changes, when the text holds no certificate.
    bool addTrustedCaCertificates(const QByteArray& pem);

    QCoro::Task<HttpResponse> send(HttpRequest request, RequestOptions options = {});

    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers = {}, RequestOptions options = {});
    QCoro::Task<HttpResponse> post(QUrl url, QByteArray body, HttpHeaders headers = {},
                                   RequestOptions options = {});
    QCoro::Task<HttpResponse> patch(QUrl url, QByteArray body, HttpHeaders headers = {},
                                    RequestOptions options = {});
    QCoro::Task<HttpResponse> put(QUrl url, QByteArray body, HttpHeaders headers = {},
                                  RequestOptions options = {});
    QCoro::Task<HttpResponse> del(QUrl url, HttpHeaders headers = {}, RequestOptions options = {});

    // Like send, but the body of a 2xx response is written to sink as it arrives (the response's
    // own body stays empty); the body of any other status is kept in the response and sink is
    // not touched. sink must be open for writing and outlive the task.
    QCoro::Task<HttpResponse> download(HttpRequest request, QIODevice* sink,
                                       RequestOptions options = {}, DownloadProgress progress = {});

    // Requests started and not yet ended.
    int runningRequests() const;

private:
    HttpTransport& transport();

    std::unique_ptr<HttpTransport> transport_;  // made by the first call that needs it
};

}  // namespace plenora::platform
