/*
 * Tests the image cache against a fake HTTP server and a fresh temporary folder for each test. A
 * picture is fetched only once and then kept on disk under the name fileNameFor gives its URL. A
 * body that does not decode, a scheme that is not http(s) or a refused connection gives a null
 * image and writes no file. Decoded pictures are bounded in size, also when read back from disk.
 * prune keeps only the newest kMaxFiles files by modification time.
 */
#include "shared/widgets/network_image_cache.h"

#include "support/await.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

// Encodes a solid w×h PNG in memory, so the server can return a real picture whose size the test
// knows in advance.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(NetworkImageCacheTest, FetchesAnHttpPictureOnceAndKeepsItOnDisk)
{
    TempDir dir;
    FakeHttpServer server;
    server.on("GET", "/a.png", FakeHttpReply(FakeHttpReply::text(png(8, 6))));
    server.on("GET", "/text", FakeHttpReply::text("not a picture"));
    auto cache = std::make_shared<NetworkImageCache>(dir.file("images"));

    const QString url = server.url("/a.png").toString();
    EXPECT_EQ(await(cache->load(url)).size(), QSize(8, 6));
    EXPECT_EQ(await(cache->load(url)).size(), QSize(8, 6));
    // One request for two loads shows the second was answered from what the first one kept.
    EXPECT_EQ(server.requestCount(), 1);
    // fileNameFor is the cache's own naming, so the test can find the stored file without knowing
    // the scheme.
    EXPECT_TRUE(QFile::exists(QDir(dir.file("images")).filePath(NetworkImageCache::fileNameFor(url))));

    // Not a picture, or not an http(s) address: nothing, and nothing kept.
    EXPECT_TRUE(await(cache->load(server.url("/text").toString())).isNull());
    EXPECT_TRUE(await(cache->load("file:///etc/hostname")).isNull());
    EXPECT_TRUE(await(cache->load("ftp://127.0.0.1/a.png")).isNull());
    // refusingUrl gives an address whose connection fails, covering a download that never
    // completes.
    EXPECT_TRUE(await(cache->load(FakeHttpServer::refusingUrl("/a.png").toString())).isNull());
    // After the four failing loads above, only the picture from the first load is in the folder.
    EXPECT_EQ(QDir(dir.file("images")).entryList(QDir::Files).size(), 1);
}

TEST(NetworkImageCacheTest, APictureIsDecodedNoLargerThanItIsShown)
{
    TempDir dir;
    FakeHttpServer server;
    server.on("GET", "/thin.png", FakeHttpReply(FakeHttpReply::text(png(1, 30000))));
    server.on("GET", "/big.png", FakeHttpReply(FakeHttpReply::text(png(3000, 2000))));
    server.on("GET", "/small.png", FakeHttpReply(FakeHttpReply::text(png(300, 200))));
    auto cache = std::make_shared<NetworkImageCache>(dir.file("images"));
    struct Case {
        const char* path;
        QSize decoded;
    };
    // The expected sizes fit a longer side bounded at 1280 with the aspect ratio kept: 3000×2000
    // times 1280/3000 gives 1280×853.3, expected as 853; 1×30000 is expected as 1×1280 rather than
    // a zero width; 300×200 is under the bound and stays.
    for (const Case& c : {Case{"/thin.png", QSize(1, 1280)}, Case{"/big.png", QSize(1280, 853)},
                          Case{"/small.png", QSize(300, 200)}}) {
        SCOPED_TRACE(c.path);
        const QString url = server.url(QString::fromLatin1(c.path)).toString();
        EXPECT_EQ(await(cache->load(url)).size(), c.decoded);
        // Read again from the disk: the same bound.
        EXPECT_EQ(await(cache->load(url)).size(), c.decoded);
    }
}

TEST(NetworkImageCacheTest, TheFolderKeepsOnlyTheNewestFilesWithinItsBound)
{
    TempDir dir;
    NetworkImageCache cache(dir.file("images"));
    QDir().mkpath(cache.folder());
    // Stamping times from a day back, one second apart, makes file i strictly newer than file i-1,
    // however fast the loop writes.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    // Five files over the bound, so prune has exactly five to remove.
    const int total = NetworkImageCache::kMaxFiles + 5;
    for (int i = 0; i < total; ++i) {
        QFile f(QDir(cache.folder()).filePath(QString::number(i) + ".img"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Flushing before setting the time keeps a later write of buffered data from moving the
        // stamp.
        f.flush();
        f.setFileTime(base.addSecs(i), QFileDevice::FileModificationTime);
    }
    cache.prune();
    const QStringList left = QDir(cache.folder()).entryList(QDir::Files);
    EXPECT_EQ(left.size(), NetworkImageCache::kMaxFiles);
    // The five oldest, 0 to 4, must be the ones removed, and the newest must stay.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(left.contains(QString::number(i) + ".img")) << i;
    }
    EXPECT_TRUE(left.contains(QString::number(total - 1) + ".img"));
}

}  // namespace
}  // namespace plenora::test
