#pragma once

#include "data/sync/sync_engine_state.h"
#include "features/auth/auth_state.h"
#include "features/settings/reminder_preferences.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

namespace plenora {

class GlassCard;
class SettingsListTile;
class ProgressSpinner;
class ReminderTile;
class SubPageScaffold;
class ThemedLabel;
class SettingsSwitch;

namespace platform::ui {
class IconButton;
}

// What the settings page writes for the account and the sync state.
QString settingsAccountTitle(const AppAuthState& s);       // the name, else the e-mail, else "Usuario"
QString settingsAccountSubtitle(const AppAuthState& s);    // "Modo local" or "Cuenta vinculada"
bool settingsOffersSignOut(const AppAuthState& s);         // a configured cloud and not local mode
QString settingsSyncSubtitle(const SyncEngineState& s);    // syncing, pending count, message, "Al día"
QString settingsSyncIcon(const SyncEngineState& s);        // crossed-out cloud while offline
// The queued changes this account does not send (guest mode, another account, no recorded account,
// set aside as unsendable); empty when none.
QString settingsWaitingText(const SyncEngineState& s);

// The settings page ("/ajustes"): the account with its sign-out, the sync state with a manual
// sync, the four reminders, the test hydration reminder and the performance switch. It shows
// the auth state, the sync state and the reminder preferences and keeps nothing of its own.
class SettingsScreen : public QWidget {
    Q_OBJECT

public:
    explicit SettingsScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    // The hydration test: the notification service shows its reminder, then the snack bar
    // "Notificación enviada" when the page still stands.
    QCoro::Task<void> sendTestReminder();
    // The clock button of a reminder: the time dialog at the stored time; a confirmed time is
    // stored, a dismissed dialog changes nothing.
    QCoro::Task<void> pickTime(Reminder r);
    QCoro::Task<void> signOut();

    SubPageScaffold* scaffold() const { return scaffold_; }
    SettingsListTile* accountTile() const { return account_; }
    SettingsListTile* signOutTile() const { return signOut_; }
    SettingsListTile* syncTile() const { return sync_; }
    // Shown only while changes of other sessions wait in the queue.
    SettingsListTile* waitingTile() const { return waiting_; }
    platform::ui::IconButton* syncButton() const { return syncButton_; }
    ProgressSpinner* remindersSpinner() const { return spinner_; }
    ThemedLabel* remindersError() const { return remindersError_; }
    const QList<ReminderTile*>& reminderTiles() const { return tiles_; }
    SettingsListTile* testTile() const { return testTile_; }
    SettingsSwitch* performanceSwitch() const { return performance_; }

private:
    void showAuth(const AppAuthState& s);
    void showSync(const SyncEngineState& s);
    void showReminders(const AsyncValue<ReminderPreferences>& prefs);
    QCoro::Task<void> updateReminder(Reminder r, std::optional<bool> enabled, std::optional<QTime> time);

    platform::ProviderContainer& container_;
    SubPageScaffold* scaffold_;
    SettingsListTile* account_;
    SettingsListTile* signOut_;
    QWidget* signOutRule_;
    SettingsListTile* sync_;
    QWidget* waitingRule_;
    SettingsListTile* waiting_;
    platform::ui::IconButton* syncButton_;
    ProgressSpinner* spinner_;
    ThemedLabel* remindersError_;
    QWidget* tilesBox_;
    QList<ReminderTile*> tiles_;
    SettingsListTile* testTile_;
    SettingsSwitch* performance_;
};

}  // namespace plenora
