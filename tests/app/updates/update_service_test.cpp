/*
 * Exercises checking for and installing updates against a fake HTTPS server that the shared client
 * trusts through a test CA. UpdateService is built from options each time, either awaited directly
 * or reached through a ProviderContainer whose service provider is overridden to return it. The
 * update notifier and the availability banner are driven through that container. A recording
 * launcher replaces the process launcher for each test, so installers are captured rather than
 * run. The available and dismissed build keys in a preference file in a temporary folder are
 * checked after each step.
 */
#include "core/config/app_config.h"
#include "features/updates/update_availability_banner.h"
#include "features/updates/update_notifier.h"
#include "features/updates/update_service.h"
#include "platform/net/http_client.h"
#include "platform/store/preference_store.h"
#include "platform/system/process_launcher.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/test_certificates.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace plenora;
using namespace plenora::test;
using namespace std::chrono_literals;
using platform::ProviderContainer;

namespace {

// Records every program it is asked to start.
class RecordingLauncher : public platform::ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        // The bytes are read at the moment the launch is asked for, so a test compares what would
        // have been run.
        QByteArray content;  // the file as it was when started
    };
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        QFile f(program);
        // A path that cannot be opened is recorded with empty content rather than failing the
        // start.
        const QByteArray content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        starts.append({program, arguments, content});
        // Tests set result to false to make the launch report failure.
        return result;
    }
    QList<Start> starts;
    bool result = true;
};

QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

class UpdatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared client must trust the test CA, the temporary folder must exist, and the
        // recording launcher replaces the current one. The previous launcher is kept and put back
        // in TearDown.
        ASSERT_TRUE(http->addTrustedCaCertificates(TestCertificates::instance().caPem()));
        ASSERT_TRUE(QDir().mkpath(tmp()));
        previousLauncher = platform::ProcessLauncher::install(launcher);
    }
    void TearDown() override { platform::ProcessLauncher::install(previousLauncher); }

    QString tmp() const { return dir.file(QStringLiteral("tmp")); }
    QString manifestUrl() const { return server.url(QStringLiteral("/manifest.json")).toString(); }
    QString installerUrl(const QString& path = QStringLiteral("/files/setup.exe")) const { return server.url(path).toString(); }

    // Builds a new service from the fixture's current fields, so a test changes checkLimit or
    // idleLimit before calling this. Without url the fake server's manifest is used, while a given
    // url, even an empty one, is passed unchanged.
    std::shared_ptr<UpdateService> service(const QString& version = QStringLiteral("1.0.0+1"),
                                           std::optional<QString> url = std::nullopt)
    {
        UpdateServiceOptions o;
        o.http = http;
        o.manifestUrl = url ? *url : manifestUrl();
        o.programVersion = version;
        o.preferences = &prefs;
        o.temporaryFolder = tmp();
        o.checkLimit = checkLimit;
        o.downloadIdleLimit = idleLimit;
        return std::make_shared<UpdateService>(o);
    }
    // Tests call this repeatedly and rely on each call changing what the manifest path serves.
    void serveManifest(const QByteArray& json) { server.on("GET", QStringLiteral("/manifest.json"), FakeHttpReply::json(json)); }
    // A manifest offering build 12 with an installer of `bytes` whose digest is `digest`.
    void offer(const QByteArray& bytes, const QByteArray& digest, const QString& fileName = QStringLiteral("setup.exe"),
               const QString& path = QStringLiteral("/files/setup.exe"))
    {
        // Builds the manifest as JSON so the installer address, digest and file name can vary by
        // test while version, build and notes stay fixed.
        nlohmann::json m = {{"version", "1.2.0"}, {"build", 12}, {"releaseNotes", "Mejoras"},
                            {"windows", {{"url", installerUrl(path).toStdString()}, {"sha256", digest.toStdString()},
                                         {"fileName", fileName.toStdString()}}}};
        serveManifest(QByteArray::fromStdString(m.dump()));
        server.on("GET", path, FakeHttpReply::text(bytes));
    }
    // The folders left under the temporary folder; tests count install folders through this.
    QStringList freshFolders() const
    {
        return QDir(tmp()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // Reads an integer preference by its Latin-1 name; an unset key gives nullopt.
    std::optional<qint64> key(const char* k) const { return prefs.getInt(QString::fromLatin1(k)); }

    ProcessState process;
    TempDir dir;
    platform::PreferenceStore prefs{dir.file(QStringLiteral("prefs.json"))};
    FakeHttpServer server{FakeHttpTls::Trusted};
    std::shared_ptr<platform::HttpClient> http = std::make_shared<platform::HttpClient>();
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::shared_ptr<platform::ProcessLauncher> previousLauncher;
    std::chrono::milliseconds checkLimit = 15s;
    std::chrono::milliseconds idleLimit = 60s;
};

// buildNumberOf reads the number after "+", and non-digits, a minus sign or no "+" all give 0.
// installerFileName keeps the last segment after either slash. It falls back to "update.bin" for
// an empty or dot-only name, a trailing slash, any colon, a trailing dot or space, a tab, "?" or a
// device name such as CON, NUL, COM1 or LPT9. Device names count in any case and with an
// extension. CONSOLE.exe is kept because only the exact device names count.
TEST(UpdateManifestTest, BuildNumbersAndInstallerNames)
{
    EXPECT_EQ(buildNumberOf(QStringLiteral("1.0.0+1")), 1);
    EXPECT_EQ(buildNumberOf(QStringLiteral("1.0.0+42")), 42);
    EXPECT_EQ(buildNumberOf(QStringLiteral("1.0.0+abc")), 0);
    EXPECT_EQ(buildNumberOf(QStringLiteral("1.0.0+-3")), 0);
    EXPECT_EQ(buildNumberOf(QStringLiteral("1.0.0")), 0);

    const std::pair<const char*, const char*> names[] = {
        {"Plenora-Setup-1.2.exe", "Plenora-Setup-1.2.exe"},
        {"../../evil.exe", "evil.exe"},
        {"..\\..\\Windows\\evil.exe", "evil.exe"},
        {"a/b\\c.exe", "c.exe"},
        {"", "update.bin"},
        {".", "update.bin"},
        {"..", "update.bin"},
        {"dir/", "update.bin"},
        {"C:evil.exe", "update.bin"},
        {"setup.exe:stream", "update.bin"},
        {"setup.exe.", "update.bin"},
        {"setup.exe ", "update.bin"},
        {"CON", "update.bin"},
        {"nul.exe", "update.bin"},
        {"Com1.txt", "update.bin"},
        {"LPT9", "update.bin"},
        {"CONSOLE.exe", "CONSOLE.exe"},
        {"a\tb.exe", "update.bin"},
        {"what?.exe", "update.bin"},
    };
    for (const auto& [in, out] : names) {
        EXPECT_EQ(installerFileName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
}

TEST_F(UpdatesTest, ManifestTable)
{
    struct Case {
        const char* name;
        const char* program;
        QByteArray manifest;
        std::optional<qint64> storedAvailable, storedDismissed;
        bool offered;
        std::optional<qint64> build;  // of the manifest read, none when the check failed
        std::optional<qint64> availableAfter, dismissedAfter;
    };
    // Rows to note: a program build of "abc" counts as 0, so build 1 is offered, and 7.9 is read
    // as 7. An equal build clears both stored keys. A build equal to the dismissed one is not
    // offered and keeps both keys, but 13 over a dismissed 12 is offered and stores 13. Nulls fall
    // back to defaults. Any field of the wrong type, JSON that is not an object, non-JSON, or a
    // build too large fails the whole check.
    const Case cases[] = {
        {"non-numeric program build", "1.0.0+abc", R"({"version":"1.0.1","build":1})", {}, {}, true, 1, 1, {}},
        {"fractional build", "1.0.0+5", R"({"version":"1.0.1","build":7.9})", {}, {}, true, 7, 7, {}},
        {"equal build clears both keys", "1.0.0+12", R"({"version":"1.2.0","build":12})", 12, 11, false, 12, {}, {}},
        {"older manifest", "1.0.0+12", R"({"build":3})", {}, {}, false, 3, {}, {}},
        {"dismissed 12, offered 12", "1.0.0+1", R"({"build":12})", 12, 12, false, 12, 12, 12},
        {"dismissed 12, offered 13", "1.0.0+1", R"({"build":13})", 12, 12, true, 13, 13, 12},
        {"nulls take defaults", "1.0.0+1", R"({"version":null,"build":2,"releaseNotes":null,"windows":{"url":null,"fileName":null},"android":null})", {}, {}, true, 2, 2, {}},
        {"version not text", "1.0.0+1", R"({"version":3,"build":2})", {}, {}, false, {}, {}, {}},
        {"build as text", "1.0.0+1", R"({"build":"12"})", {}, {}, false, {}, {}, {}},
        {"build as bool", "1.0.0+1", R"({"build":true})", {}, {}, false, {}, {}, {}},
        {"notes not text", "1.0.0+1", R"({"build":2,"releaseNotes":["a"]})", {}, {}, false, {}, {}, {}},
        {"windows not object", "1.0.0+1", R"({"build":2,"windows":"x"})", {}, {}, false, {}, {}, {}},
        {"url not text", "1.0.0+1", R"({"build":2,"windows":{"url":5}})", {}, {}, false, {}, {}, {}},
        {"wrong type inside android", "1.0.0+1", R"({"build":2,"android":{"sha256":true}})", {}, {}, false, {}, {}, {}},
        {"android not object", "1.0.0+1", R"({"build":2,"android":[]})", {}, {}, false, {}, {}, {}},
        {"not an object", "1.0.0+1", R"([1,2])", {}, {}, false, {}, {}, {}},
        {"not json", "1.0.0+1", "<html>", {}, {}, false, {}, {}, {}},
        {"build too large", "1.0.0+1", R"({"build":1e300})", {}, {}, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from only its own stored keys.
        prefs.clear();
        if (c.storedAvailable) {
            prefs.setInt(QStringLiteral("update_available_build"), *c.storedAvailable);
        }
        if (c.storedDismissed) {
            prefs.setInt(QStringLiteral("update_dismissed_build"), *c.storedDismissed);
        }
        serveManifest(c.manifest);
        // The capture is made before the check so that the detailed error line is recorded.
        LogCapture log;
        const UpdateCheckResult r = await(service(QString::fromLatin1(c.program))->checkForUpdates());
        EXPECT_EQ(r.updateAvailable, c.offered);
        EXPECT_EQ(r.currentBuild, buildNumberOf(QString::fromLatin1(c.program)));
        EXPECT_EQ(r.manifest.has_value(), c.build.has_value());
        if (c.build) {
            ASSERT_TRUE(r.manifest);
            EXPECT_EQ(r.manifest->build, *c.build);
            EXPECT_FALSE(r.error);
        } else {
            // The user sees a generic message, while the detail goes only to the log.
            EXPECT_EQ(r.error, QStringLiteral("Error al buscar actualizaciones."));
            EXPECT_TRUE(log.contains(QStringLiteral("Update check error: ")));
        }
        EXPECT_EQ(key(kUpdateAvailableBuildKey), c.availableAfter);
        EXPECT_EQ(key(kUpdateDismissedBuildKey), c.dismissedAfter);
    }
}

TEST_F(UpdatesTest, ManifestFieldsAndTheirDefaults)
{
    // A missing version reads as "0.0.0", missing notes stay unset, the digest is lower-cased and
    // a missing file name becomes "update.bin".
    serveManifest(R"({"build":2,"windows":{"url":"https://x.example/a.exe","sha256":"ABCDEF"}})");
    UpdateCheckResult r = await(service()->checkForUpdates());
    ASSERT_TRUE(r.manifest && r.manifest->windows);
    EXPECT_EQ(r.manifest->version, QStringLiteral("0.0.0"));
    EXPECT_EQ(r.manifest->releaseNotes, std::nullopt);
    EXPECT_EQ(r.manifest->windows->sha256, QStringLiteral("abcdef"));
    EXPECT_EQ(r.manifest->windows->fileName, QStringLiteral("update.bin"));

    // A non-success status puts the code in the message and leaves no manifest and no offer.
    server.on("GET", QStringLiteral("/manifest.json"), FakeHttpReply::withStatus(503));
    r = await(service()->checkForUpdates());
    EXPECT_EQ(r.error, QStringLiteral("No se pudo comprobar actualizaciones (503)."));
    EXPECT_FALSE(r.manifest);
    EXPECT_FALSE(r.updateAvailable);
}

TEST_F(UpdatesTest, OnlyAnAddressBeginningWithHttpsLowerCaseIsAsked)
{
    serveManifest(R"({"build":50})");
    const QString port = QString::number(server.port());
    // Upper or mixed-case schemes, plain http and an empty address are all skipped. Each gives no
    // request, no manifest and no error, and the request count stays 0.
    const QString addresses[] = {
        QStringLiteral("HTTPS://127.0.0.1:") + port + QStringLiteral("/manifest.json"),
        QStringLiteral("Https://127.0.0.1:") + port + QStringLiteral("/manifest.json"),
        QStringLiteral("http://127.0.0.1:") + port + QStringLiteral("/manifest.json"),
        QString(),
    };
    for (const QString& a : addresses) {
        const UpdateCheckResult r = await(service(QStringLiteral("1.0.0+1"), a)->checkForUpdates());
        EXPECT_EQ(r.currentBuild, 1);
        EXPECT_FALSE(r.manifest);
        EXPECT_FALSE(r.error) << a.toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
    // AppConfig takes the same view: with the upper-case address it reports no update check. Its
    // state is reset straight after.
    AppConfig::applyRuntime({}, {}, {}, {}, addresses[0]);
    EXPECT_FALSE(AppConfig::hasUpdateCheck());
    AppConfig::resetForTesting();

    // The lower-case form is asked, over verified TLS.
    const UpdateCheckResult r = await(service()->checkForUpdates());
    EXPECT_TRUE(r.updateAvailable);
    EXPECT_EQ(server.requestCount(), 1);
}

// A server whose certificate the client does not trust fails with the generic message, while the
// log carries the trust reason.
TEST_F(UpdatesTest, AnUntrustedServerFailsTheCheck)
{
    FakeHttpServer untrusted(FakeHttpTls::Untrusted);
    untrusted.on("GET", QStringLiteral("/manifest.json"), FakeHttpReply::json(R"({"build":50})"));
    LogCapture log;
    const UpdateCheckResult r =
        await(service(QStringLiteral("1.0.0+1"), untrusted.url(QStringLiteral("/manifest.json")).toString())->checkForUpdates());
    EXPECT_EQ(r.error, QStringLiteral("Error al buscar actualizaciones."));
    EXPECT_TRUE(log.contains(QStringLiteral("no es de confianza")));
}

TEST_F(UpdatesTest, TheCheckLimitCoversTheBody)
{
    // A 300 ms limit against a 1500 ms body delay. The check still fails, so the limit covers
    // reading the body and not only the headers. No available build is stored.
    checkLimit = 300ms;
    server.on("GET", QStringLiteral("/manifest.json"),
              FakeHttpReply::json(R"({"version":"9.0.0","build":50})").withBodyDelay(1500ms));
    LogCapture log;
    const UpdateCheckResult r = await(service()->checkForUpdates());
    EXPECT_EQ(r.error, QStringLiteral("Error al buscar actualizaciones."));
    EXPECT_FALSE(r.updateAvailable);
    EXPECT_TRUE(log.contains(QStringLiteral("Update check error: Exception: Tiempo de espera agotado")));
    EXPECT_EQ(key(kUpdateAvailableBuildKey), std::nullopt);
    // The default limits.
    EXPECT_EQ(UpdateServiceOptions{}.checkLimit, 15s);
    EXPECT_EQ(UpdateServiceOptions{}.downloadHeadersLimit, 600s);
    EXPECT_EQ(UpdateServiceOptions{}.downloadIdleLimit, 60s);
}

TEST_F(UpdatesTest, AStalledDownloadFailsAndGivesTheBannerItsButtonsBack)
{
    // A 300 ms idle limit. The installer body is delayed 8 s, so the download goes quiet for far
    // longer than the limit.
    idleLimit = 300ms;
    const QByteArray bytes(4096, 'i');
    offer(bytes, sha256Hex(bytes));
    // Half the installer, then nothing for longer than the test waits.
    server.on("GET", QStringLiteral("/files/setup.exe"), FakeHttpReply::text(bytes).withBodyDelay(8s));
    ProviderContainer container;
    auto svc = service();
    // The override returns the one service built here, so the notifier and the test share it.
    container.overrideProvider(updateServiceProvider, [svc](platform::Ref&) { return svc; });
    UpdateAvailabilityBanner banner(container);
    banner.resize(900, 120);
    banner.show();
    auto& n = container.notifier(updateProvider);
    await(n.check());
    ASSERT_TRUE(container.read(updateProvider).updateAvailable);

    const QString message = QStringLiteral("Tiempo de espera agotado: 127.0.0.1 dejó de enviar datos durante 300 ms.");
    // The 4 s wait is well past the 300 ms idle limit and well short of the 8 s delay. Getting the
    // message in time shows the idle limit ended the download. The message names the host and the
    // limit.
    EXPECT_EQ(await(n.install(), 4s), message);
    // Lets the banner receive the new state before it is inspected. The offer stays open, the
    // buttons are enabled again, nothing is launched and no folder is left.
    QApplication::processEvents();
    const UpdateCheckResult& s = container.read(updateProvider);
    EXPECT_TRUE(s.updateAvailable);
    EXPECT_FALSE(s.installing || s.downloading);
    EXPECT_TRUE(banner.errorLabel()->isVisible());
    EXPECT_EQ(banner.errorLabel()->text(), message);
    EXPECT_EQ(banner.installButton()->text(), QStringLiteral("Actualizar"));
    EXPECT_TRUE(banner.installButton()->isEnabled());
    EXPECT_TRUE(banner.laterButton()->isEnabled());
    EXPECT_TRUE(launcher->starts.isEmpty());
    EXPECT_EQ(freshFolders(), QStringList());
}

TEST_F(UpdatesTest, FoldersOfEarlierInstallsGoAtTheNextStart)
{
    const QDir base(tmp());
    // Two folders with the update prefix, each holding files, and two folders without it. A link
    // with the prefix is added below.
    for (const char* file : {"plenora-update-Ab12Cd/setup.exe", "plenora-update-Zz99xy/sub/notes.txt", "other/keep.txt",
                             "elsewhere-not-ours/precious.txt"}) {
        const QString path = base.filePath(QString::fromLatin1(file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // A link with the pattern's name leads elsewhere: neither it nor what it points to is touched.
    ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("elsewhere-not-ours")),
                            base.filePath(QStringLiteral("plenora-update-link"))));

    ProviderContainer container;
    auto svc = service();
    container.overrideProvider(updateServiceProvider, [svc](platform::Ref&) { return svc; });
    // The first read of the provider starts the cleanup, and processEvents lets it finish.
    // Prefixed folders go with their contents, while the other folders, the link and the link's
    // target are left.
    container.read(updateProvider);
    QApplication::processEvents();

    EXPECT_EQ(freshFolders(), (QStringList{"elsewhere-not-ours", "other", "plenora-update-link"}));
    EXPECT_TRUE(QFile::exists(base.filePath(QStringLiteral("elsewhere-not-ours/precious.txt"))));
    EXPECT_TRUE(QFile::exists(base.filePath(QStringLiteral("other/keep.txt"))));
}

TEST_F(UpdatesTest, InstallStartsTheVerifiedFileWithItsArgumentsAndDismissesTheBuild)
{
    const QByteArray bytes = QByteArray("MZ installer bytes ") + QByteArray(5000, 'x');
    // An upper-case digest still matches, so the comparison ignores case.
    offer(bytes, sha256Hex(bytes).toUpper());  // an upper-case digest matches
    ProviderContainer container;
    auto svc = service();
    container.overrideProvider(updateServiceProvider, [svc](platform::Ref&) { return svc; });
    auto& n = container.notifier(updateProvider);
    await(n.check());
    ASSERT_TRUE(container.read(updateProvider).updateAvailable);

    std::vector<UpdateCheckResult> seen;
    // The listener is registered after the check, so seen holds only install's states: downloading
    // first, then installing, and more after that.
    container.listen(updateProvider, nullptr, [&seen](const UpdateCheckResult& s) { seen.push_back(s); });
    const std::optional<QString> message = await(n.install());
    EXPECT_EQ(message, std::nullopt);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(seen[0].downloading);
    EXPECT_FALSE(seen[1].downloading);
    EXPECT_TRUE(seen[1].installing);
    const UpdateCheckResult& end = container.read(updateProvider);
    // A successful install clears the offer, both busy flags and any error.
    EXPECT_FALSE(end.updateAvailable || end.installing || end.downloading || end.error);

    ASSERT_EQ(launcher->starts.size(), 1);
    const auto& start = launcher->starts[0];
    // The saved installer is started once with these four switches and the exact downloaded bytes.
    // It keeps its file name, in a folder directly under the temporary folder.
    EXPECT_EQ(start.arguments, (QStringList{"/SILENT", "/CLOSEAPPLICATIONS", "/RESTARTAPPLICATIONS", "/NOCANCEL"}));
    EXPECT_EQ(start.content, bytes);
    const QFileInfo file(start.program);
    EXPECT_EQ(file.fileName(), QStringLiteral("setup.exe"));
    EXPECT_EQ(QFileInfo(file.absolutePath()).absolutePath(), QFileInfo(tmp()).absoluteFilePath());
    // The installed build is stored as dismissed. A new service reading the same preferences does
    // not offer it again.
    EXPECT_EQ(key(kUpdateDismissedBuildKey), 12);

    // Dismissed across a restart: a new service does not offer build 12 again.
    const UpdateCheckResult again = await(service()->checkForUpdates());
    EXPECT_FALSE(again.updateAvailable);
}

TEST_F(UpdatesTest, FailedInstallsLeaveNoFileAndKeepTheOffer)
{
    const QByteArray bytes("the real installer");
    struct Case {
        const char* name;
        QByteArray digest;
        std::optional<int> status;
        bool launches;
        QString message;
    };
    // An empty digest counts as a mismatch. Only the refusal row reaches the launcher; the others
    // fail before any start.
    const Case cases[] = {
        {"digest mismatch", sha256Hex("something else"), {}, true, QStringLiteral("Archivo corrupto (hash no coincide).")},
        {"no digest", QByteArray(), {}, true, QStringLiteral("Archivo corrupto (hash no coincide).")},
        {"not found", sha256Hex(bytes), 404, true, QStringLiteral("Descarga fallida (404).")},
        {"launcher refuses", sha256Hex(bytes), {}, false, QStringLiteral("No se pudo iniciar el instalador.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.clear();
        launcher->starts.clear();
        launcher->result = c.launches;
        offer(bytes, c.digest);
        if (c.status) {
            // Registered after offer, so this status replaces the installer reply that offer set
            // up.
            server.on("GET", QStringLiteral("/files/setup.exe"), FakeHttpReply::withStatus(*c.status));
        }
        ProviderContainer container;
        auto svc = service();
        container.overrideProvider(updateServiceProvider, [svc](platform::Ref&) { return svc; });
        auto& n = container.notifier(updateProvider);
        await(n.check());
        // Each failure returns its message and stores it as the state's error. The offer stays,
        // both busy flags are cleared, no install folder remains and no build is stored as
        // dismissed.
        EXPECT_EQ(await(n.install()), c.message);
        const UpdateCheckResult& s = container.read(updateProvider);
        EXPECT_TRUE(s.updateAvailable);
        EXPECT_FALSE(s.installing || s.downloading);
        EXPECT_EQ(s.error, c.message);
        EXPECT_EQ(freshFolders(), QStringList());
        EXPECT_EQ(launcher->starts.size(), c.launches ? 0 : 1);
        EXPECT_EQ(key(kUpdateDismissedBuildKey), std::nullopt);
    }
}

TEST_F(UpdatesTest, InstallRefusalsBeforeAnyDownload)
{
    ProviderContainer container;
    auto svc = service();
    container.overrideProvider(updateServiceProvider, [svc](platform::Ref&) { return svc; });
    auto& n = container.notifier(updateProvider);
    // Installing before any check is refused with a message, and no error is put in the state.
    EXPECT_EQ(await(n.install()), QStringLiteral("No hay actualización disponible."));
    EXPECT_FALSE(container.read(updateProvider).error);

    // With no entry for this platform, an http installer address, or no address at all, each
    // install is refused. The message is stored as the error, and no installer request is made.
    const std::pair<QByteArray, QString> cases[] = {
        {R"({"build":12})", QStringLiteral("No hay actualización para esta plataforma.")},
        {R"({"build":12,"windows":{"url":"http://127.0.0.1:1/a.exe","sha256":"00"}})", QStringLiteral("URL de descarga no segura.")},
        {R"({"build":12,"windows":{"sha256":"00"}})", QStringLiteral("URL de descarga no segura.")},
    };
    for (const auto& [manifest, message] : cases) {
        serveManifest(manifest);
        await(n.check());
        EXPECT_EQ(await(n.install()), message);
        EXPECT_EQ(container.read(updateProvider).error, message);
    }
    EXPECT_EQ(server.requests("GET", QStringLiteral("/files/setup.exe")).size(), 0);
    EXPECT_TRUE(launcher->starts.isEmpty());
}

TEST_F(UpdatesTest, UnsafeNamesStayInsideTheFreshFolder)
{
    const QByteArray bytes("installer");
    const std::pair<const char*, const char*> names[] = {
        {"../../escape.exe", "escape.exe"},
        {"..\\..\\escape.exe", "escape.exe"},
        {"..", "update.bin"},
        {"C:\\Windows\\x.exe:stream", "update.bin"},
        {"NUL", "update.bin"},
        {"setup. ", "update.bin"},
    };
    for (const auto& [name, saved] : names) {
        SCOPED_TRACE(name);
        launcher->starts.clear();
        // The manifest's file name takes each odd form. The file is still saved under its reduced
        // name in a fresh folder directly under the temporary folder.
        offer(bytes, sha256Hex(bytes), QString::fromUtf8(name));
        auto svc = service();
        const UpdateCheckResult r = await(svc->checkForUpdates());
        ASSERT_TRUE(r.manifest);
        // downloadAndInstall is called directly on the service, without the notifier or a
        // container.
        await(svc->downloadAndInstall(*r.manifest));
        ASSERT_EQ(launcher->starts.size(), 1);
        const QFileInfo file(launcher->starts[0].program);
        EXPECT_EQ(file.fileName(), QString::fromUtf8(saved));
        EXPECT_EQ(QFileInfo(file.absolutePath()).absolutePath(), QFileInfo(tmp()).absoluteFilePath());
        EXPECT_EQ(launcher->starts[0].content, bytes);
    }
    // Six installs leave six folders, one each, and nothing is written beside the temporary
    // folder.
    EXPECT_EQ(freshFolders().size(), std::size(names));  // one fresh folder per install
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("escape.exe"))));
}

TEST_F(UpdatesTest, ASecondInstallWhileOneRunsDoesNothing)
{
    const QByteArray bytes("slow installer");
    offer(bytes, sha256Hex(bytes));
    // The installer's headers are delayed 400 ms, so the first install is still running during the
    // calls that follow.
    server.on("GET", QStringLiteral("/files/setup.exe"), FakeHttpReply::text(bytes).withHeadersDelay(400ms));
    ProviderContainer container;
    auto svc = service();
    container.overrideProvider(updateServiceProvider, [svc](platform::Ref&) { return svc; });
    auto& n = container.notifier(updateProvider);
    await(n.check());
    // Kept without awaiting. isInstallRunning reads true straight after, while the download waits
    // on the delayed headers.
    QCoro::Task<std::optional<QString>> first = n.install();
    EXPECT_TRUE(n.isInstallRunning());
    // A check that ends meanwhile replaces the state, busy flags included; the guard still holds.
    await(n.check());
    EXPECT_FALSE(container.read(updateProvider).installing);
    // The second install returns nullopt and makes no request of its own. The result is one
    // download and one launch, after which the build is no longer offered.
    EXPECT_EQ(await(n.install()), std::nullopt);
    EXPECT_EQ(await(std::move(first)), std::nullopt);
    EXPECT_FALSE(n.isInstallRunning());
    EXPECT_EQ(launcher->starts.size(), 1);
    EXPECT_EQ(server.requests("GET", QStringLiteral("/files/setup.exe")).size(), 1);
    EXPECT_FALSE(container.read(updateProvider).updateAvailable);
}

TEST_F(UpdatesTest, BannerStates)
{
    ProviderContainer container;
    auto svc = service();
    container.overrideProvider(updateServiceProvider, [svc](platform::Ref&) { return svc; });
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* banner = new UpdateAvailabilityBanner(container);
    layout->addWidget(banner);
    window.resize(900, 300);
    window.show();
    QApplication::processEvents();
    // Before any check the banner is hidden.
    EXPECT_FALSE(banner->isVisible());

    // A failed check keeps it hidden even with an error in the state.
    server.on("GET", QStringLiteral("/manifest.json"), FakeHttpReply::withStatus(500));
    await(container.notifier(updateProvider).check());
    EXPECT_TRUE(container.read(updateProvider).error);
    EXPECT_FALSE(banner->isVisible());

    serveManifest(R"({"version":"1.3.0","build":13,"releaseNotes":"Nuevas plantillas y un calendario más rápido."})");
    await(container.notifier(updateProvider).check());
    QApplication::processEvents();
    // A successful check with build 13 shows the banner with its title, notes and buttons, and no
    // progress bar or error.
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->titleLabel()->text(), QStringLiteral("Actualización 1.3.0"));
    EXPECT_TRUE(banner->notesView()->isVisible());
    EXPECT_FALSE(banner->progressBar()->isVisible());
    EXPECT_FALSE(banner->errorLabel()->isVisible());
    EXPECT_EQ(banner->installButton()->text(), QStringLiteral("Actualizar"));
    EXPECT_TRUE(banner->installButton()->isEnabled());
    EXPECT_TRUE(banner->laterButton()->isEnabled());

    // From here present() is given edited copies of the state, so each banner state is checked
    // without another request.
    UpdateCheckResult s = container.read(updateProvider);
    s.manifest->releaseNotes.reset();
    banner->present(s);
    EXPECT_FALSE(banner->notesView()->isVisible());

    // copyWith changes only the named field and keeps the rest of the state.
    banner->present(s.copyWith({.installing = true}));
    EXPECT_TRUE(banner->progressBar()->isVisible());
    EXPECT_TRUE(banner->progressBar()->isRunning());
    EXPECT_EQ(banner->installButton()->text(), QStringLiteral("Instalando…"));
    EXPECT_FALSE(banner->installButton()->isEnabled());
    EXPECT_FALSE(banner->laterButton()->isEnabled());
    // While downloading, the progress bar shows but the install label stays "Actualizar". The
    // install button stays disabled.
    banner->present(s.copyWith({.downloading = true}));
    EXPECT_TRUE(banner->progressBar()->isVisible());
    EXPECT_EQ(banner->installButton()->text(), QStringLiteral("Actualizar"));
    EXPECT_FALSE(banner->installButton()->isEnabled());

    // An error shows its label and enables the install button again.
    banner->present(s.copyWith({.error = QStringLiteral("Descarga fallida (404).")}));
    EXPECT_TRUE(banner->errorLabel()->isVisible());
    EXPECT_EQ(banner->errorLabel()->text(), QStringLiteral("Descarga fallida (404)."));
    EXPECT_TRUE(banner->installButton()->isEnabled());

    // Long notes are cut to two lines.
    UpdateCheckResult longNotes = container.read(updateProvider);
    // Twenty repeats of a sentence that contains an emoji are cut to two shown lines, the second
    // ending in an ellipsis.
    longNotes.manifest->releaseNotes = QString(QStringLiteral("Una nota larga sobre los cambios 🎉 ")).repeated(20);
    banner->present(longNotes);
    QApplication::processEvents();
    const QStringList lines = banner->notesView()->shownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // Notes of three short lines: the second is cut with "…", the third never joins it; notes
    // of two lines are shown whole.
    const struct {
        const char* notes;
        QStringList shown;
    } cases[] = {
        {"Nuevas plantillas.\nUn calendario más rápido.\nMenos memoria al abrir.",
         {QStringLiteral("Nuevas plantillas."), QStringLiteral("Un calendario más rápido.…")}},
        {"Nuevas plantillas.\nUn calendario más rápido.\n",
         {QStringLiteral("Nuevas plantillas."), QStringLiteral("Un calendario más rápido.")}},
    };
    for (const auto& c : cases) {
        UpdateCheckResult notes = container.read(updateProvider);
        notes.manifest->releaseNotes = QString::fromUtf8(c.notes);
        banner->present(notes);
        QApplication::processEvents();
        EXPECT_EQ(banner->notesView()->shownLines(), c.shown) << c.notes;
    }

    // "Después" hides it and remembers the build.
    banner->present(container.read(updateProvider));
    const int shownHeight = banner->height();
    EXPECT_GT(shownHeight, 0);
    banner->laterButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(key(kUpdateDismissedBuildKey), 13);
}

}  // namespace
