/*
 * Implements the update service. checkForUpdates records the running build, clears stale
 * bookkeeping, fetches the manifest over https and decides whether to offer it. downloadAndInstall
 * fetches the windows installer, checks its SHA-256, writes it into a fresh owner-only folder and
 * starts it detached. Two preference keys carry state across runs: the newest build seen as
 * available and the build dismissed by the user; both are dropped once the running build reaches
 * the available one. Installer folders stay after a successful start and are removed by
 * removeEarlierInstallerFolders on a later start.
 */
#include "features/updates/update_service.h"

#include "core/config/app_config.h"
#include "core/security/release_guard.h"
#include "platform/async/parsed_json.h"
#include "platform/net/http_client.h"
#include "platform/store/preference_store.h"
#include "platform/system/app_info.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "platform/system/process_launcher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace plenora {

namespace {

const QString kAvailableKey = QString::fromLatin1(kUpdateAvailableBuildKey);
const QString kFolderPrefix = QStringLiteral("plenora-update-");
const QString kDismissedKey = QString::fromLatin1(kUpdateDismissedBuildKey);

// Removes a folder made for an installer that is not going to run.
void discard(const QString& folder)
{
    if (!folder.isEmpty()) {
        QDir(folder).removeRecursively();
    }
}

}  // namespace

UpdateService::UpdateService(UpdateServiceOptions options) : options_(std::move(options))
{
    if (!options_.http) {
        options_.http = std::make_shared<platform::HttpClient>();
    }
}

UpdateService::~UpdateService() = default;

platform::PreferenceStore& UpdateService::prefs() const
{
    return options_.preferences ? *options_.preferences : platform::PreferenceStore::shared();
}

QString UpdateService::temporaryBase() const
{
    return options_.temporaryFolder.isEmpty() ? QDir::tempPath() : options_.temporaryFolder;
}

void UpdateService::removeEarlierInstallerFolders() const
{
    const QDir base(temporaryBase());
    const QFileInfoList entries =
        base.entryInfoList({kFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        // Links, junctions and non-folders are skipped, so removeRecursively never follows a link
        // into another tree.
        if (entry.isSymLink() || entry.isJunction() || !entry.isDir()) {
            continue;
        }
#ifdef Q_OS_UNIX
        // On Unix a shared temporary folder can hold other users' folders with the same prefix;
        // only this user's are removed.
        if (entry.ownerId() != uint(::getuid())) {
            continue;
        }
#endif
        QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

QString UpdateService::manifestUrl() const
{
    return options_.manifestUrl ? *options_.manifestUrl : AppConfig::effectiveUpdateManifestUrl();
}

qint64 UpdateService::currentBuild() const
{
    return buildNumberOf(options_.programVersion ? *options_.programVersion : platform::AppInfo::version());
}

const QStringList& UpdateService::installerArguments()
{
    static const QStringList args{QStringLiteral("/SILENT"), QStringLiteral("/CLOSEAPPLICATIONS"),
                                  QStringLiteral("/RESTARTAPPLICATIONS"), QStringLiteral("/NOCANCEL")};
    return args;
}

void UpdateService::dismissUpdateNotification(qint64 build) { prefs().setInt(kDismissedKey, build); }

void UpdateService::clearStaleUpdateState(qint64 currentBuild)
{
    const std::optional<qint64> available = prefs().getInt(kAvailableKey);
    // Example: available 120, running 120, so both keys go and an earlier dismissal no longer
    // hides a later 121. A stored value of 0 or below is left as is.
    if (available && *available > 0 && *available <= currentBuild) {
        prefs().remove(kAvailableKey);
        prefs().remove(kDismissedKey);
    }
}

QCoro::Task<UpdateCheckResult> UpdateService::checkForUpdates()
{
    UpdateCheckResult result;
    result.currentBuild = currentBuild();
    clearStaleUpdateState(result.currentBuild);
    const QString url = manifestUrl();
    // A non-https address gives the plain result: current build set, no manifest, nothing offered
    // and no error.
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseSensitive)) {
        co_return result;
    }
    // The client and the store stay with this task even if the service goes meanwhile.
    std::shared_ptr<platform::HttpClient> http = options_.http;
    platform::PreferenceStore* store = &prefs();
    const platform::RequestOptions limits{.total = options_.checkLimit, .headers = std::nullopt};
    try {
        ReleaseGuard::assertSecureUpdateUrl(url);
        const platform::HttpResponse response = co_await http->get(QUrl(url), {}, limits);
        // A non-200 answer leaves no manifest and reports the code, e.g. "(404)".
        if (response.statusCode != 200) {
            result.error = QStringLiteral("No se pudo comprobar actualizaciones (") +
                           QString::number(response.statusCode) + QStringLiteral(").");
            co_return result;
        }
        // A large answer is read off the UI thread; one that is not JSON fails as parse would.
        const nlohmann::json document = co_await platform::parseJsonAside<nlohmann::json>(response.body);
        if (document.is_discarded()) {
            throw ManifestFormatError("not JSON, or nested too deep");
        }
        UpdateManifest manifest = UpdateManifest::fromJson(document);
        result.manifest = manifest;
        // Example: running 120, manifest 125, dismissed 125, so the available key becomes 125 but
        // nothing is offered; a later manifest 126 is offered again. A build at or below the
        // running one is kept in the result without being offered.
        if (result.currentBuild < manifest.build) {
            store->setInt(kAvailableKey, manifest.build);
            const qint64 dismissed = store->getInt(kDismissedKey).value_or(0);
            result.updateAvailable = dismissed < manifest.build;
        }
    } catch (const std::exception& e) {
        platform::debugLog(QStringLiteral("Update check error: ") + failureText(e));
        // Any failure, including one from assertSecureUpdateUrl or fromJson, drops the manifest,
        // so a later install reports that no update is available.
        result.manifest.reset();
        result.updateAvailable = false;
        result.error = QStringLiteral("Error al buscar actualizaciones.");
    }
    co_return result;
}

QCoro::Task<void> UpdateService::downloadAndInstall(UpdateManifest manifest)
{
    if (!manifest.windows) {
        throw Failure(QStringLiteral("No hay actualización para esta plataforma."));
    }
    const PlatformRelease release = *manifest.windows;
    if (!ReleaseGuard::isValidDownloadUrl(release.url)) {
        throw Failure(QStringLiteral("URL de descarga no segura."));
    }
    const QString name = installerFileName(release.fileName);
    const QString base = temporaryBase();
    std::shared_ptr<platform::HttpClient> http = options_.http;
    // Unlike the check, the download has no total limit; the header wait, idle gap and body size
    // bound it instead.
    const platform::RequestOptions limits{
        .total = std::nullopt,
        .headers = options_.downloadHeadersLimit,
        .idle = options_.downloadIdleLimit,
        .maxBodyBytes = options_.downloadMaxBytes};

    const platform::HttpResponse response = co_await http->get(QUrl(release.url), {}, limits);
    if (response.statusCode != 200) {
        throw Failure(QStringLiteral("Descarga fallida (") + QString::number(response.statusCode) + QStringLiteral(")."));
    }
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(response.body, QCryptographicHash::Sha256).toHex());
    // An empty expected digest is refused too, so a manifest without a hash never gets its
    // installer written or run.
    if (release.sha256.isEmpty() || digest != release.sha256) {
        throw Failure(QStringLiteral("Archivo corrupto (hash no coincide)."));
    }

    // A folder of its own, readable by this user only, so that nobody can put a file of that
    // name there first.
    QTemporaryDir folder(QDir(base).filePath(kFolderPrefix + QStringLiteral("XXXXXX")));
    if (!folder.isValid()) {
        throw Failure(QStringLiteral("No se pudo guardar la actualización."));
    }
    // The detached installer still needs its file after this returns, so the folder is kept;
    // discard removes it on the failure paths below.
    folder.setAutoRemove(false);
    const QString path = QDir(folder.path()).filePath(name);
    {
        QFile file(path);
        // NewOnly makes open fail if the name already exists; a short write or failed flush counts
        // as a failed save.
        const bool written =
            file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
            file.write(response.body) == response.body.size() && file.flush();
        // Closing before the error check lets a failure on close be seen as well.
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            discard(folder.path());
            throw Failure(QStringLiteral("No se pudo guardar la actualización."));
        }
    }
    // The path and the fixed installer arguments are passed as separate arguments, and the launch
    // is not awaited; a failed start removes the folder.
    if (!platform::ProcessLauncher::instance().startDetached(path, installerArguments())) {
        discard(folder.path());
        throw Failure(QStringLiteral("No se pudo iniciar el instalador."));
    }
}

}  // namespace plenora
