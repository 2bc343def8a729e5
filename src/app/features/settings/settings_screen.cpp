/*
 * Builds the settings page from cards of rows and the four reminder tiles, and keeps it in step
 * with three providers: auth, the sync engine and the reminder preferences. The constructor wires
 * each tap to a coroutine and registers listeners that route new states into showAuth, showSync
 * and showReminders. Each coroutine keeps a QPointer to the page across its awaits, since the page
 * can be destroyed while a sign-out, a reminder update, a time dialog or the test notification is
 * pending. The free functions derive the page's texts from the state values alone.
 */
#include "features/settings/settings_screen.h"

#include "core/config/app_config.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/auth/auth_notifier.h"
#include "features/settings/notification_service.h"
#include "features/settings/settings_widgets.h"
#include "features/sync/sync_engine.h"
#include "platform/async/log_failure.h"
#include "platform/system/failure.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/time_picker.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/progress_spinner.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "shared/widgets/scroll_column.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plenora {

namespace {

// Treats an empty string like an absent one, so an empty display name falls through to the e-mail.
std::optional<QString> nonEmpty(const std::optional<QString>& s)
{
    return s && !s->isEmpty() ? s : std::nullopt;
}

struct ReminderEntry {
    Reminder reminder;
    const char* title;
    const char* icon;
};

// This order sets the order of the tiles, and showReminders maps tile i back to entry i, so both
// must stay aligned.
const ReminderEntry kReminderEntries[] = {
    {Reminder::morning, "Reflexión matutina", "light_mode"},
    {Reminder::hydration, "Hidratación", "water_drop"},
    {Reminder::pmSkincare, "Rutina PM (skincare)", "spa"},
    {Reminder::evening, "Gratitud del día", "dark_mode"},
};

// A thin line between two rows of a card.
class Rule : public QWidget {
public:
    Rule() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect().adjusted(16, 0, -16, 0), AppColors::withAlpha(AppColors::inkMuted, 0.2));
    }
};

GlassCard* card(QWidget* child)
{
    // Padding is vertical only; the rows bring their own horizontal margins.
    return new GlassCard(child, {.padding = QMarginsF(0, 4, 0, 4), .borderRadius = 16, .shadow = true});
}

}  // namespace

QString settingsAccountTitle(const AppAuthState& s)
{
    if (auto name = nonEmpty(s.displayName)) {
        return *name;
    }
    // Example: an empty display name and a set e-mail give the e-mail; neither set gives
    // "Usuario".
    if (auto email = nonEmpty(s.email)) {
        return *email;
    }
    return QStringLiteral("Usuario");
}

QString settingsAccountSubtitle(const AppAuthState& s)
{
    return s.localMode ? QStringLiteral("Modo local") : QStringLiteral("Cuenta vinculada");
}

bool settingsOffersSignOut(const AppAuthState& s) { return AppConfig::hasSupabase() && !s.localMode; }

QString settingsSyncSubtitle(const SyncEngineState& s)
{
    // Syncing takes precedence over the pending count, which takes precedence over the engine's
    // message; e.g. 3 pending while idle reads "3 pendientes".
    if (s.uiState == SyncUiState::syncing) {
        return QStringLiteral("Sincronizando…");
    }
    if (s.pendingCount >= 1) {
        return QString::number(s.pendingCount) + QStringLiteral(" pendientes");
    }
    // An empty message counts as none and falls back to "Al día".
    return nonEmpty(s.message).value_or(QStringLiteral("Al día"));
}

namespace {

// The sentence said of n changes: `one` for a single one, `many` (the number for %1) for more.
void sayCount(QStringList& parts, int n, const QString& one, const QString& many)
{
    // A zero or negative count adds nothing.
    if (n == 1) {
        parts << one;
    } else if (n > 1) {
        parts << many.arg(n);
    }
}

}  // namespace

// Each count above zero adds one sentence, in the fixed order guest, other account, no owner, set
// aside. Example: waitingForGuest 2 and setAside 1 give the plural guest sentence, then the
// singular set-aside sentence, joined by one space. With every count zero the result is empty,
// which showSync uses to hide the tile.
QString settingsWaitingText(const SyncEngineState& s)
{
    QStringList parts;
    sayCount(parts, s.waitingForGuest,
             QStringLiteral("1 cambio hecho como invitado se queda en este equipo: no se envía con esta cuenta."),
             QStringLiteral("%1 cambios hechos como invitado se quedan en este equipo: no se envían con esta cuenta."));
    sayCount(parts, s.waitingForOthers,
             QStringLiteral("1 cambio de otra cuenta espera a que esa cuenta vuelva a iniciar sesión."),
             QStringLiteral("%1 cambios de otra cuenta esperan a que esa cuenta vuelva a iniciar sesión."));
    sayCount(parts, s.withoutOwner,
             QStringLiteral("1 cambio de una versión anterior, sin cuenta anotada, se queda en este equipo: no se "
                            "envía a la nube."),
             QStringLiteral("%1 cambios de una versión anterior, sin cuenta anotada, se quedan en este equipo: no "
                            "se envían a la nube."));
    sayCount(parts, s.setAside,
             QStringLiteral("1 cambio no se pudo enviar a la nube: se guarda aparte en este equipo y los demás se "
                            "envían."),
             QStringLiteral("%1 cambios no se pudieron enviar a la nube: se guardan aparte en este equipo y los "
                            "demás se envían."));
    return parts.join(QLatin1Char(' '));
}

QString settingsSyncIcon(const SyncEngineState& s)
{
    // Every state other than offline shows cloud_done, including syncing.
    return s.uiState == SyncUiState::offline ? QStringLiteral("cloud_off") : QStringLiteral("cloud_done");
}

SettingsScreen::SettingsScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("SettingsScreen"));

    // The scroll area becomes the scaffold's body at the end of the constructor; rows are added to
    // column.
    const auto [scroll, page, column] = makeScrollColumn(QMargins(16, 16, 16, 16), 0);

    column->addWidget(new ScriptHeading(QStringLiteral("Cuenta y sync"), QStringLiteral("Seguridad y rendimiento"), 28, false));
    column->addSpacing(24);

    // Account.
    auto* accountBox = new QWidget();
    auto* accountColumn = new QVBoxLayout(accountBox);
    accountColumn->setContentsMargins(0, 0, 0, 0);
    accountColumn->setSpacing(0);
    // Title and subtitle start empty and are filled by showAuth.
    account_ = new SettingsListTile(QStringLiteral("person"), QString(), QString());
    accountColumn->addWidget(account_);
    // The rule separates the account row from the sign-out row and is shown or hidden together
    // with it.
    signOutRule_ = new Rule();
    accountColumn->addWidget(signOutRule_);
    signOut_ = new SettingsListTile(QStringLiteral("logout"), QStringLiteral("Cerrar sesión"));
    signOut_->setObjectName(QStringLiteral("settingsSignOut"));
    // The task goes to logFailure under a label; signOut itself catches std::exception and shows
    // it in a snack bar.
    signOut_->setOnTap([this] { platform::logFailure(signOut(), QStringLiteral("Cerrar sesión")); });
    accountColumn->addWidget(signOut_);
    column->addWidget(card(accountBox));
    column->addSpacing(16);

    // Sync.
    sync_ = new SettingsListTile(QStringLiteral("cloud_done"), QStringLiteral("Sincronización"), QStringLiteral("Al día"));
    syncButton_ = new platform::ui::IconButton(QStringLiteral("sync"), QStringLiteral("Sincronizar"));
    syncButton_->setObjectName(QStringLiteral("settingsSyncButton"));
    sync_->addTrailing(syncButton_);
    // The sync engine's notifier is looked up through the container on each click instead of being
    // kept.
    connect(syncButton_, &QAbstractButton::clicked, this, [this] {
        platform::logFailure(container_.notifier(syncEngineProvider).syncNow(), QStringLiteral("Sincronización"));
    });
    auto* syncBox = new QWidget();
    auto* syncColumn = new QVBoxLayout(syncBox);
    syncColumn->setContentsMargins(0, 0, 0, 0);
    syncColumn->setSpacing(0);
    syncColumn->addWidget(sync_);
    waitingRule_ = new Rule();
    syncColumn->addWidget(waitingRule_);
    waiting_ = new SettingsListTile(QStringLiteral("schedule"), QStringLiteral("En espera"));
    waiting_->setObjectName(QStringLiteral("settingsWaiting"));
    syncColumn->addWidget(waiting_);
    column->addWidget(card(syncBox));
    column->addSpacing(24);

    column->addWidget(new ScriptHeading(QStringLiteral("Recordatorios"), QStringLiteral("Horarios personalizables de rutina"), 24, false));
    column->addSpacing(16);

    // Reminders.
    spinner_ = new ProgressSpinner();
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    // The error text is filled only by showReminders.
    remindersError_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodyMedium(b).withColor(AppColors::error); });
    remindersError_->setWordWrap(true);
    column->addWidget(remindersError_);
    tilesBox_ = new QWidget();
    auto* tilesColumn = new QVBoxLayout(tilesBox_);
    tilesColumn->setContentsMargins(0, 0, 0, 0);
    tilesColumn->setSpacing(8);
    for (const ReminderEntry& e : kReminderEntries) {
        const Reminder r = e.reminder;
        // Each callback captures its reminder by value, so the tile keeps the right reminder after
        // the loop ends.
        auto* tile = new ReminderTile(
            QString::fromUtf8(e.title), QString::fromLatin1(e.icon),
            [this, r](bool on) { platform::logFailure(updateReminder(r, on, std::nullopt), QStringLiteral("Recordatorios")); },
            [this, r] { platform::logFailure(pickTime(r), QStringLiteral("Recordatorios")); });
        tilesColumn->addWidget(tile);
        tiles_.append(tile);
    }
    column->addWidget(tilesBox_);
    column->addSpacing(16);

    // The hydration test.
    testTile_ = new SettingsListTile(QStringLiteral("water_drop"), QStringLiteral("Probar recordatorio de agua"),
                             QStringLiteral("Notificación con botones +1 vaso"));
    auto* bell = new platform::ui::IconButton(QStringLiteral("notifications_active"));
    // The bell only decorates: it lets mouse events through to the tile beneath and takes no
    // focus, so clicking it runs the tile's tap.
    bell->setAttribute(Qt::WA_TransparentForMouseEvents);
    bell->setFocusPolicy(Qt::NoFocus);
    testTile_->addTrailing(bell);
    testTile_->setOnTap([this] { platform::logFailure(sendTestReminder(), QStringLiteral("Recordatorio de prueba")); });
    column->addWidget(card(testTile_));
    column->addSpacing(16);

    // Performance: shown off, and a change does nothing.
    auto* perfTile = new SettingsListTile(QStringLiteral("speed"), QStringLiteral("Modo rendimiento"), QStringLiteral("Menos blur y animaciones"));
    performance_ = new SettingsSwitch(false);
    performance_->setObjectName(QStringLiteral("settingsPerformanceSwitch"));
    // Any toggle snaps back to off; setOn blocks signals, so the reset does not emit toggled
    // again.
    connect(performance_, &QAbstractButton::toggled, this, [this] { performance_->setOn(false); });
    perfTile->addTrailing(performance_);
    column->addWidget(card(perfTile));
    column->addStretch(1);

    scaffold_ = new SubPageScaffold(QStringLiteral("Ajustes"), scroll, QStringLiteral("/"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    // Registered last, once every widget the show methods touch exists.
    container_.listen(authProvider, this, [this](const AppAuthState& s) { showAuth(s); }, true);
    container_.listen(syncEngineProvider, this, [this](const SyncEngineState& s) { showSync(s); }, true);
    container_.listen(reminderPreferencesProvider, this,
                      [this](const AsyncValue<ReminderPreferences>& p) { showReminders(p); }, true);
}

void SettingsScreen::showAuth(const AppAuthState& s)
{
    account_->setTitle(settingsAccountTitle(s));
    account_->setSubtitle(settingsAccountSubtitle(s));
    const bool offer = settingsOffersSignOut(s);
    signOut_->setVisible(offer);
    // Hiding the rule with the tile leaves no stray line under the account row when sign-out is
    // not offered.
    signOutRule_->setVisible(offer);
}

void SettingsScreen::showSync(const SyncEngineState& s)
{
    sync_->setIcon(settingsSyncIcon(s));
    sync_->setSubtitle(settingsSyncSubtitle(s));
    const QString waiting = settingsWaitingText(s);
    waiting_->setSubtitle(waiting);
    // Tile and rule are hidden together when nothing waits.
    waiting_->setVisible(!waiting.isEmpty());
    waitingRule_->setVisible(!waiting.isEmpty());
}

void SettingsScreen::showReminders(const AsyncValue<ReminderPreferences>& prefs)
{
    spinner_->setVisible(prefs.isLoading());
    remindersError_->setVisible(prefs.hasError());
    if (prefs.hasError()) {
        remindersError_->setText(QStringLiteral("Error: ") + prefs.errorText());
    }
    tilesBox_->setVisible(prefs.hasValue());
    // Without a value the tiles keep whatever they last showed, only hidden.
    if (!prefs.hasValue()) {
        return;
    }
    const ReminderPreferences& p = prefs.value();
    for (int i = 0; i < tiles_.size(); ++i) {
        const Reminder r = kReminderEntries[i].reminder;
        // Indexes kReminderEntries by tile position, which holds because the constructor filled
        // tiles_ from that array in order. present moves the switch without emitting toggled, so
        // redisplaying does not start another update.
        tiles_[i]->present(p.time(r), p.enabled(r));
    }
}

QCoro::Task<void> SettingsScreen::updateReminder(Reminder r, std::optional<bool> enabled, std::optional<QTime> time)
{
    // The QPointer turns null if the page is deleted during the await.
    QPointer<SettingsScreen> self(this);
    std::optional<QString> failure;
    // Only std::exception is caught here; anything else propagates to the caller's logFailure.
    try {
        co_await container_.notifier(reminderPreferencesProvider).update(r, enabled, time);
    } catch (const std::exception& e) {
        failure = withoutExceptionPrefix(failureText(e));
    }
    if (self && failure) {
        // Back to what is stored.
        self->showReminders(self->container_.read(reminderPreferencesProvider));
        platform::ui::SnackBar::show(self, *failure);
    }
}

QCoro::Task<void> SettingsScreen::pickTime(Reminder r)
{
    QPointer<SettingsScreen> self(this);
    // A reference into the provider state, used only before the dialog's await; the update
    // afterwards reads the state anew.
    const AsyncValue<ReminderPreferences>& prefs = container_.read(reminderPreferencesProvider);
    // No dialog opens while the preferences are loading or failed.
    if (!prefs.hasValue()) {
        co_return;
    }
    const QTime stored = prefs.value().time(r);
    const std::optional<QTime> chosen = co_await platform::ui::pickTime(this, stored);
    // A dismissed dialog yields nullopt; a page closed during the dialog ends the task silently.
    if (!self || !chosen) {
        co_return;
    }
    // Goes through self, not this, because the page may have changed since the await began.
    co_await self->updateReminder(r, std::nullopt, *chosen);
}

QCoro::Task<void> SettingsScreen::sendTestReminder()
{
    QPointer<SettingsScreen> self(this);
    // Holding the shared_ptr keeps the service alive across the await; an exception from it is not
    // caught here and reaches logFailure.
    std::shared_ptr<NotificationService> service = container_.read(notificationServiceProvider);
    co_await service->showTestHydrationReminder();
    if (self) {
        platform::ui::SnackBar::show(self, QStringLiteral("Notificación enviada"), std::chrono::seconds(4));
    }
}

QCoro::Task<void> SettingsScreen::signOut()
{
    QPointer<SettingsScreen> self(this);
    std::optional<QString> failure;
    try {
        co_await container_.notifier(authProvider).signOut();
    } catch (const std::exception& e) {
        failure = withoutExceptionPrefix(failureText(e));
    }
    // On success nothing is shown here; the auth listener updates the account rows.
    if (self && failure) {
        platform::ui::SnackBar::show(self, *failure);
    }
}

}  // namespace plenora
