#include "app.h"

#include "core/config/app_config.h"
#include "core/router/app_router.h"
#include "core/theme/theme_controller.h"
#include "data/repositories/write_failures.h"
#include "features/auth/auth_notifier.h"
#include "features/google_calendar/google_calendar_sync.h"
#include "features/updates/update_notifier.h"
#include "platform/ui/qt_translations.h"
#include "platform/ui/snack_bar.h"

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
    // A change that could not be stored is said, on whatever page the user is.
    connect(&WriteFailures::instance(), &WriteFailures::failed, this,
            [this](const QString& message) { platform::ui::SnackBar::show(this, message); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    router_ = buildRouterView(*container_, this);
    layout->addWidget(router_);
}

PlenoraApp::~PlenoraApp()
{
    // Pages read the container while they go; they go first.
    delete router_;
}

}  // namespace plenora
