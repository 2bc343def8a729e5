// The update banner with an error over a page, the study page with a list of sessions, the
// budget with its tab bar at 720 wide and the daily page (its gratitude lines), wide and narrow.
#include "gallery/scenes.h"

#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_notifier.h"
#include "features/budget/budget_screen.h"
#include "features/calendar/daily_calendar_screen.h"
#include "features/study/study_screen.h"
#include "features/updates/update_availability_banner.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"
#include "shared/widgets/marble_background.h"

#include <QVBoxLayout>

namespace gallery {

using namespace plenora;

namespace {

QWidget* bannerWithError(Brightness)
{
    auto* column = new QWidget();
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* banner = new UpdateAvailabilityBanner(sceneContainer());
    UpdateCheckResult state;
    UpdateManifest manifest;
    manifest.version = QStringLiteral("2.4.0");
    manifest.releaseNotes = QStringLiteral(
        "Calendario: las semanas con cambio de hora muestran sus siete días. Ajustes: recordatorios por "
        "rutina. Juegos: el crucigrama acepta la Ñ. Presupuesto: los montos que no se leen se marcan y "
        "no se guardan. Y muchas otras mejoras pequeñas que no caben en dos líneas.");
    state.manifest = manifest;
    state.updateAvailable = true;
    state.error = QStringLiteral("No se pudo descargar la actualización: la conexión se cortó.");
    banner->present(state);
    layout->addWidget(banner);
    layout->addStretch(1);
    return new MarbleBackground(column);
}

void seedStudy()
{
    static bool seeded = false;
    if (seeded) {
        return;
    }
    seeded = true;
    AppDatabase* db = sceneContainer().read(databaseProvider);
    const QString userId = sceneContainer().read(currentUserIdProvider);
    const QDateTime now = platform::Clock::now();
    const struct {
        const char* topic;
        int progress;
    } sessions[] = {{"Astronomía", 40}, {"Francés básico", 100}, {"Historia de México", 15},
                    {"Fotografía", 70},  {"Química orgánica", 5},  {"Guitarra", 55}};
    int minutes = 0;
    for (const auto& s : sessions) {
        const QDateTime at = now.addSecs(-60 * ++minutes);
        db->insert(db->studySessions(),
                   StudySessionsCompanion::insert(platform::uuidV4(), userId, at, QStringLiteral("pending"),
                                                  QString::fromUtf8(s.topic),
                                                  {.progress = qint64(s.progress), .sessionDate = std::optional<QDateTime>(at)}));
    }
}

QWidget* study(Brightness)
{
    seedStudy();
    return new StudyScreen(sceneContainer());
}

template <typename Page>
QWidget* page(Brightness)
{
    return new Page(sceneContainer());
}

}  // namespace

QList<Scene> statusScenes()
{
    return {
        {QStringLiteral("update_banner_error"), QSize(1280, 240), bannerWithError, {}, 300},
        {QStringLiteral("update_banner_error_narrow"), QSize(700, 260), bannerWithError, {}, 300},
        {QStringLiteral("study_list"), QSize(1280, 720), study, {}, 1200},
        {QStringLiteral("study_list_narrow"), QSize(700, 720), study, {}, 1200},
        {QStringLiteral("budget_720"), QSize(720, 640), page<BudgetScreen>, {}, 1000},
        {QStringLiteral("daily_page"), QSize(1280, 900), page<DailyCalendarScreen>, {}, 1000},
        {QStringLiteral("daily_page_narrow"), QSize(700, 1100), page<DailyCalendarScreen>, {}, 1000},
    };
}

}  // namespace gallery
