/*
 * Loads web pictures through a disk cache whose file names are the SHA-256 of the address. load
 * first tries the cached file, then fetches with a 15-second limit and decodes the answer. Only
 * after a successful decode does it write the original bytes through QSaveFile and prune the
 * folder. Each failure along the way gives a null image rather than an error.
 */
#include "shared/widgets/network_image_cache.h"

#include "platform/net/http_client.h"
#include "platform/system/folders.h"
#include "platform/system/image_reading.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <algorithm>

namespace plenora {

namespace {

using namespace std::chrono_literals;

QImage decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Decoding goes through readImageWithin, so the image comes out no larger than kMaxShownSize
    // while the bytes kept on disk stay as they were fetched.
    return platform::readImageWithin(reader, NetworkImageCache::kMaxShownSize);
}

}  // namespace

NetworkImageCache::NetworkImageCache(QString folder)
    : folder_(std::move(folder)), http_(std::make_unique<platform::HttpClient>())
{
}

NetworkImageCache::~NetworkImageCache() = default;

bool NetworkImageCache::isLoadable(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

QString NetworkImageCache::fileNameFor(const QString& url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral(".img");
}

QCoro::Task<QImage> NetworkImageCache::load(QString url)
{
    // Holding a shared pointer to itself keeps the cache alive across the co_await. This is why
    // the object must already be owned by a shared_ptr when load is called.
    const auto self = shared_from_this();
    const QUrl address(url, QUrl::StrictMode);
    if (!isLoadable(address)) {
        co_return QImage();
    }
    const QString path = QDir(folder_).filePath(fileNameFor(url));
    {
        QFile cached(path);
        if (cached.open(QIODevice::ReadOnly)) {
            // Reading one byte past the limit keeps the read bounded. A cached file that does not
            // decode falls through to a fresh fetch.
            const QImage image = decode(cached.read(kMaxImageBytes + 1));
            if (!image.isNull()) {
                co_return image;
            }
        }
    }
    platform::HttpResponse response;
    try {
        // Any exception thrown by the fetch becomes a null image.
        response = co_await http_->get(address, {}, {.total = 15000ms});
    } catch (...) {
        co_return QImage();
    }
    // Only status 200 is accepted, and a body over 4 MiB is dropped before it is decoded.
    if (response.statusCode != 200 || response.body.size() > kMaxImageBytes) {
        co_return QImage();
    }
    const QImage image = decode(response.body);
    if (image.isNull()) {
        co_return QImage();
    }
    if (QDir().mkpath(folder_)) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(response.body) == response.body.size()) {
            // commit puts the finished file in place in one step. Pruning runs only after a file
            // was actually written.
            file.commit();
            prune();
        }
    }
    co_return image;
}

void NetworkImageCache::prune() const
{
    QFileInfoList files = QDir(folder_).entryInfoList({QStringLiteral("*.img")}, QDir::Files);
    // Sorted newest first, so the running total keeps the newest files. Every file from the 401st
    // on is removed, as is every file from the one that takes the total past 40 MiB, since the
    // total only grows.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    qint64 total = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        total += files[i].size();
        if (i >= kMaxFiles || total > kMaxBytes) {
            QFile::remove(files[i].absoluteFilePath());
        }
    }
}

const platform::Provider<std::shared_ptr<NetworkImageCache>> networkImageCacheProvider{
    "networkImageCacheProvider", [](platform::Ref&) {
        return std::make_shared<NetworkImageCache>(QDir(platform::Folders::cache()).filePath(QStringLiteral("images")));
    }};

}  // namespace plenora
