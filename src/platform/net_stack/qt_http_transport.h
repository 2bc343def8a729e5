#pragma once

#include "platform/net/network_stack.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>

#include <optional>

class QNetworkReply;

namespace plenora::platform {

// HttpClient's exchanges on Qt Network, with a connection pool of its own.
class QtHttpTransport : public HttpTransport {
public:
    QtHttpTransport();
    ~QtHttpTransport() override;

    bool addTrustedCaCertificates(const QByteArray& pem) override;
    QCoro::Task<HttpResponse> run(HttpRequest request, RequestOptions options, QIODevice* sink,
                                  DownloadProgress progress) override;
    int runningRequests() const override;

private:
    QNetworkReply* start(const HttpRequest& request);

    QNetworkAccessManager manager_;
    QList<QSslCertificate> extraCas_;
    std::optional<QList<QSslCertificate>> caCertificates_;  // system + extra, once extra were added
};

}  // namespace plenora::platform
