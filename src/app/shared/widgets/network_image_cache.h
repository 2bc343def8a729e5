#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>

namespace plenora::platform {
class HttpClient;
}

namespace plenora {

// Pictures from the web (recipe photos), kept on disk in the app's cache folder so that a
// picture is fetched once. Only http(s) addresses are loaded; an answer larger than kMaxImageBytes
// or that is not a picture is dropped. A picture is decoded at most kMaxShownSize large (the
// largest it is shown), within the decoding memory limit of readImageWithin. The folder is
// bounded: after each new file the oldest files go until it holds at most kMaxFiles files and
// kMaxBytes bytes.
class NetworkImageCache : public std::enable_shared_from_this<NetworkImageCache> {
public:
    // The cache lives in folder (created on first write).
    explicit NetworkImageCache(QString folder);
    ~NetworkImageCache();
    NetworkImageCache(const NetworkImageCache&) = delete;
    NetworkImageCache& operator=(const NetworkImageCache&) = delete;

    // The picture at the address: from the disk when cached, else fetched and cached. A null
    // image when it cannot be had (bad address, no connection, not a picture). Never fails.
    QCoro::Task<QImage> load(QString url);

    static bool isLoadable(const QUrl& url);
    // The cache file name of an address.
    static QString fileNameFor(const QString& url);
    const QString& folder() const { return folder_; }
    // Removes the oldest files until the folder is within its bounds.
    void prune() const;

    static constexpr qint64 kMaxImageBytes = 4 * 1024 * 1024;
    static constexpr qint64 kMaxBytes = 40 * 1024 * 1024;
    static constexpr int kMaxFiles = 400;
    static constexpr QSize kMaxShownSize{1280, 1280};

private:
    QString folder_;
    std::unique_ptr<platform::HttpClient> http_;
};

// The cache in "<cache folder>/images".
extern const platform::Provider<std::shared_ptr<NetworkImageCache>> networkImageCacheProvider;

}  // namespace plenora
