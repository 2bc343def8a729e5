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
#include "shared/widgets/gratitude_journal.h"
#include "shared/widgets/marble_background.h"
#include "shared/widgets/text_controller.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "platform/system/image_picker.h"
#include "platform/ui/dialogs.h"

namespace gallery {

using namespace plenora;

namespace {

// Ignores the brightness; the banner sits above a stretch so it keeps its natural height at the
// top of the column, and the state carries both an available update and an error, so the banner
// shows the release notes and the failure together.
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
    // Seeding runs once per process: the wide and narrow study scenes share one container, so
    // without this flag the second build would insert the six sessions again and the list would
    // show each topic twice.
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
        // The counter is incremented before use, so the sessions land at now minus 60, 120, … 360
        // seconds, which makes the first topic the newest; each row gets a fresh UUID, the status
        // "pending" and its listed progress.
        const QDateTime at = now.addSecs(-60 * ++minutes);
        db->insert(db->studySessions(),
                   StudySessionsCompanion::insert(platform::uuidV4(), userId, at, QStringLiteral("pending"),
                                                  QString::fromUtf8(s.topic),
                                                  {.progress = qint64(s.progress), .sessionDate = std::optional<QDateTime>(at)}));
    }
}

QWidget* study(Brightness)
{
    // The rows must exist before the screen is built so that its first read of the database
    // already finds them.
    seedStudy();
    return new StudyScreen(sceneContainer());
}

// The day's three gratitude lines, the first one written.
QWidget* gratitude(Brightness)
{
    auto* column = new QWidget();
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    // The three controllers are parented to the column so they live as long as the page; only the
    // first has text, which gives one written line and two empty ones.
    auto* journal = new GratitudeJournal({new TextController(QStringLiteral("Un café con calma"), column),
                                          new TextController(QString(), column), new TextController(QString(), column)},
                                         {});
    layout->addWidget(journal);
    return new MarbleBackground(column);
}

// The photo picker's dialog (Qt's own) on a folder with a subfolder and two pictures.
QWidget* photoPicker(Brightness)
{
    // The static folder lives until the process ends, so repeated builds reuse it; mkdir on an
    // existing folder simply fails, and opening with WriteOnly truncates, so each build leaves the
    // same two files of 40960 filler bytes each.
    static QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Viajes"));
    for (const char* name : {"playa.jpg", "gato.png"}) {
        QFile f(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QByteArray(40960, 'x'));
        }
    }
    // The dialog itself is the scene's widget, with no marble background around it.
    return platform::DialogImagePicker::makeDialog(nullptr, folder.path());
}

// A form dialog with a drop-down, its list open; the list (a window of its own) is written
// beside the scene's pictures as dropdown_list-<n>.png when PLENORA_GALLERY_OUT_DIR is set.
QWidget* dropdownPage(Brightness)
{
    // The page is empty; openDropdown, run as the scene's afterShow, adds the dialog once this
    // page is on screen.
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("dropdownPage"));
    return new MarbleBackground(page);
}

void openDropdown(QWidget* w)
{
    auto* types = new QComboBox();
    types->addItems({QStringLiteral("Diarios"), QStringLiteral("Semanales"), QStringLiteral("Mensuales")});
    QList<platform::ui::TextFieldSpec> fields{{QString(), QStringLiteral("Ej. Agua al despertar"), {}, false}};
    // A form with one text field; the combo box is appended to the form's layout below it.
    QWidget* content = platform::ui::makeFormContent(fields, nullptr);
    content->layout()->addWidget(types);
    auto* dialog = new platform::ui::Dialog(w, QStringLiteral("Nuevo hábito"), content,
                                            {{QStringLiteral("Cancelar"), false}, {QStringLiteral("Guardar"), true}});
    dialog->open();
    // The popup is opened after the dialog so that it shows over it.
    types->showPopup();
    // The counter is shared by every call in the process, so each grab gets its own file: the
    // first is dropdown_list-1.png, the next dropdown_list-2.png.
    static int n = 0;
    const QString out = qEnvironmentVariable("PLENORA_GALLERY_OUT_DIR");
    if (!out.isEmpty()) {
        // The popup list is a top-level window of its own, so a grab of the scene would not
        // include it; its window is grabbed separately.
        QWidget* list = types->view()->window();
        list->grab().save(QDir(out).filePath(QStringLiteral("dropdown_list-%1.png").arg(++n)));
    }
}

// On the page background, as the shell shows it.
template <typename Page>
QWidget* page(Brightness)
{
    // Builds any screen that takes the shared container and wraps it in the page background.
    return new MarbleBackground(new Page(sceneContainer()));
}

}  // namespace

QList<Scene> statusScenes()
{
    // Each entry gives a name, a size, a builder, an optional afterShow and a settle time in
    // milliseconds; wide and narrow pairs share a builder and differ only in size. Screens that
    // read the database wait 1000 to 1200 ms, while the fixed widgets wait 300.
    return {
        {QStringLiteral("update_banner_error"), QSize(1280, 240), bannerWithError, {}, 300},
        {QStringLiteral("update_banner_error_narrow"), QSize(700, 260), bannerWithError, {}, 300},
        {QStringLiteral("study_list"), QSize(1280, 720), study, {}, 1200},
        {QStringLiteral("study_list_narrow"), QSize(700, 720), study, {}, 1200},
        // A 720 window leaves the budget about 640 beside the month tabs.
        {QStringLiteral("budget_720"), QSize(640, 640), page<BudgetScreen>, {}, 1000},
        {QStringLiteral("photo_picker"), QSize(900, 560), photoPicker, {}, 800},
        {QStringLiteral("dropdown_dialog"), QSize(700, 500), dropdownPage, openDropdown, 300},
        {QStringLiteral("gratitude_journal"), QSize(1280, 260), gratitude, {}, 300},
        {QStringLiteral("gratitude_journal_narrow"), QSize(700, 260), gratitude, {}, 300},
        {QStringLiteral("daily_page"), QSize(1280, 900), page<DailyCalendarScreen>, {}, 1000},
        {QStringLiteral("daily_page_narrow"), QSize(700, 1100), page<DailyCalendarScreen>, {}, 1000},
    };
}

}  // namespace gallery
