#include "app.h"

#include "core/config/app_config.h"
#include "core/notices/app_notices.h"
#include "core/theme/theme_controller.h"
#include "data/database_problem.h"
#include "data/database_provider.h"
#include "data/repositories/write_failures.h"
#include "database_problem_screen.h"
#include "features/auth/auth_notifier.h"
#include "features/google_calendar/google_calendar_sync.h"
#include "features/updates/update_notifier.h"
#include "platform/system/debug_log.h"
#include "platform/ui/first_frame.h"
#include "platform/ui/qt_translations.h"
#include "platform/ui/single_flight.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace plenora {

PlenoraApp::PlenoraApp(std::unique_ptr<platform::ProviderContainer> container, QWidget* parent)
    : QWidget(parent), container_(std::move(container))
{
    setObjectName(QStringLiteral("PlenoraApp"));
    setWindowTitle(QStringLiteral("Plenora"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Qt's own menus and buttons speak Spanish like the rest; numbers keep the locale above.
        platform::ui::QtTranslations::installSpanish(app);
        if (!app->findChild<ThemeController*>(QString(), Qt::FindDirectChildrenOnly)) {
            new ThemeController(app);  // light or dark, following the system, live
        }
    }
    // Keeps the listener that starts a calendar sync when a user signs in.
    container_->read(autoCalendarSyncListenerProvider);
    if (AppConfig::hasUpdateCheck()) {
        platform::ProviderContainer* c = container_.get();
        container_->listen(authProvider, this, [c](const AppAuthState& s) {
            if (s.isAuthenticated()) {
                c->notifier(updateProvider).check();  // not awaited; it records its own outcome
            }
        });
    }
    // A change that could not be stored is said, on whatever page the user is, once while it
    // stands (however many keystrokes failed meanwhile); a form whose write failed reports it
    // the same way and stays open.
    connect(&WriteFailures::instance(), &WriteFailures::failed, this,
            [this](const QString& message) { platform::ui::SnackBar::showOnce(this, message); });
    platform::ui::SingleFlight::setFailureReporter([](std::exception_ptr e) { WriteFailures::instance().report(e); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppDatabase* db = container_->read(databaseProvider);
    watchDatabase(db);
    if (db->trouble()) {
        showDatabaseProblem();
    } else {
        showPages();
    }
    // What happened out of the user's hands is said on the page they land on; the sign-in page
    // takes it first when it is up.
    connect(&AppNotices::instance(), &AppNotices::posted, this, &PlenoraApp::showNotices, Qt::QueuedConnection);
    platform::ui::FirstFrame::after(this, [this] { showNotices(); });
}

PlenoraApp::~PlenoraApp()
{
    // Pages read the container while they go; they go first.
    delete router_;
}

void PlenoraApp::watchDatabase(AppDatabase* db)
{
    connect(db, &platform::sql::Database::troubleFound, this, [this, db] {
        if (!retrying_ && container_->read(databaseProvider) == db) {
            showDatabaseProblem();
        }
    });
}

void PlenoraApp::showPages()
{
    if (problem_) {
        delete problem_;
    }
    router_ = buildRouterView(*container_, this);
    layout()->addWidget(router_);
}

void PlenoraApp::showDatabaseProblem()
{
    AppDatabase* db = container_->read(databaseProvider);
    if (!db->trouble()) {
        return;
    }
    if (router_) {
        // The pages cannot show what is stored: none of them stays up looking empty.
        router_->hide();
        router_->deleteLater();
        router_ = nullptr;
    }
    if (!problem_) {
        problem_ = new DatabaseProblemScreen(this);
        connect(problem_, &DatabaseProblemScreen::retryRequested, this, [this] { retryDatabase(); });
        layout()->addWidget(problem_);
        problem_->show();
    }
    const DatabaseProblem problem = describeDatabaseTrouble(*db->trouble());
    platform::debugLog(QStringLiteral("Se muestra que los datos no se pueden abrir («%1»): %2").arg(problem.path, problem.cause));
    problem_->present(problem);
}

QCoro::Task<void> PlenoraApp::retryDatabase()
{
    if (retrying_) {
        co_return;
    }
    retrying_ = true;
    if (problem_) {
        problem_->setRetrying(true);
    }
    QPointer<PlenoraApp> self(this);
    // A new database object: the one that failed remembers its failure.
    container_->invalidate(databaseProvider);
    AppDatabase* db = container_->read(databaseProvider);
    watchDatabase(db);
    const bool opened = co_await db->ensureOpen();
    if (!self) {
        co_return;
    }
    retrying_ = false;
    if (opened && !db->trouble()) {
        showPages();
    } else {
        showDatabaseProblem();
    }
}

void PlenoraApp::showNotices()
{
    if (!AppNotices::instance().hasPending() || !router_) {
        return;
    }
    // The sign-in page shows its own (it has them, or takes them when it is built).
    const bool onSignInPage = container_->read(routerProvider)->currentLocation() == QLatin1String("/login");
    for (const QString& notice : AppNotices::instance().takeForSnackBars(onSignInPage)) {
        platform::ui::SnackBar::show(this, notice, std::chrono::seconds(10));
    }
}

}  // namespace plenora
