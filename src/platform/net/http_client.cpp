/*
 * Gives HttpClient its request methods on top of an HttpTransport that it owns. Each verb helper
 * builds an HttpRequest from the method, URL, headers and body, then calls run with no sink and no
 * progress callback. download passes its sink and progress through. The transport is taken from
 * the network stack on the first call that needs it, and it is destroyed with the client.
 */
#include "platform/net/http_client.h"

namespace plenora::platform {

HttpClient::HttpClient(QObject* parent) : QObject(parent) {}

// The transport ends its running requests as it goes.
HttpClient::~HttpClient() = default;

HttpTransport& HttpClient::transport()
{
    // Creation is put off until first use, so making a client loads nothing; later calls reuse the
    // same transport.
    if (!transport_) {
        transport_ = networkStack().httpTransport();
    }
    return *transport_;
}

bool HttpClient::addTrustedCaCertificates(const QByteArray& pem)
{
    return transport().addTrustedCaCertificates(pem);
}

int HttpClient::runningRequests() const
{
    // Before any request there is no transport, and none is made just to count, so the answer is
    // 0.
    return transport_ ? transport_->runningRequests() : 0;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request, RequestOptions options)
{
    return transport().run(std::move(request), options, nullptr, {});
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, HttpHeaders headers, RequestOptions options)
{
    // GET and DELETE always send an empty body.
    return transport().run({"GET", std::move(url), std::move(headers), {}}, options, nullptr, {});
}

QCoro::Task<HttpResponse> HttpClient::post(QUrl url, QByteArray body, HttpHeaders headers, RequestOptions options)
{
    return transport().run({"POST", std::move(url), std::move(headers), std::move(body)}, options, nullptr, {});
}

QCoro::Task<HttpResponse> HttpClient::patch(QUrl url, QByteArray body, HttpHeaders headers, RequestOptions options)
{
    return transport().run({"PATCH", std::move(url), std::move(headers), std::move(body)}, options, nullptr, {});
}

QCoro::Task<HttpResponse> HttpClient::put(QUrl url, QByteArray body, HttpHeaders headers, RequestOptions options)
{
    return transport().run({"PUT", std::move(url), std::move(headers), std::move(body)}, options, nullptr, {});
}

QCoro::Task<HttpResponse> HttpClient::del(QUrl url, HttpHeaders headers, RequestOptions options)
{
    return transport().run({"DELETE", std::move(url), std::move(headers), {}}, options, nullptr, {});
}

QCoro::Task<HttpResponse> HttpClient::download(HttpRequest request, QIODevice* sink, RequestOptions options,
                                               DownloadProgress progress)
{
    // The sink and the progress callback reach run only from here; the other methods pass null and
    // an empty callback.
    return transport().run(std::move(request), options, sink, std::move(progress));
}

}  // namespace plenora::platform
