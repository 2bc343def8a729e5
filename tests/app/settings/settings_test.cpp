/*
 * Tests reminder preferences, the notification service provider, the settings text helpers and the
 * settings page itself. ReminderPreferences reads each reminder's enabled flag, hour and minute
 * from the shared PreferenceStore, falling back to defaults. The provider's notifier writes only
 * the values it is given, then asks the NotificationService to reschedule and rebuilds the
 * provider's value. RecordingNotifications replaces the real service through a provider override,
 * so each test can count those requests. AppConfig::applyRuntime sets process-wide cloud settings,
 * so tests that set a cloud reset them afterwards.
 */
#include "app.h"
#include "core/config/app_config.h"
#include "core/theme/themed_label.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_repository.h"
#include "features/settings/notification_service.h"
#include "features/settings/reminder_preferences.h"
#include "features/settings/settings_screen.h"
#include "features/settings/settings_widgets.h"
#include "platform/store/preference_store.h"
#include "platform/store/secure_storage.h"
#include "platform/system/folders.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/time_picker.h"
#include "router/app_router.h"
#include "shared/widgets/progress_spinner.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "shell/app_shell.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace plenora;
using platform::ProviderContainer;

namespace {

// Counts what it is asked to do.
class RecordingNotifications : public NotificationService {
public:
    // Ignores the preferences and finishes without awaiting anything, so each test::await on it
    // returns at once. Each call adds one to the count.
    QCoro::Task<void> rescheduleReminders(const ReminderPreferences&) override
    {
        ++reschedules;
        co_return;
    }
    // Only counts the requests. The page test expects exactly one request after the test tile is
    // tapped.
    QCoro::Task<void> showTestHydrationReminder() override
    {
        ++tests;
        co_return;
    }
    // Read by the tests to check that each preference update leads to one reschedule. For example,
    // two updates give 2.
    int reschedules = 0;
    int tests = 0;
};

// prefs() is the process-wide store. The update test expects it to hold no keys before its first
// write.
class PrefsTest : public test::AppTest {
protected:
    platform::PreferenceStore& prefs() { return platform::PreferenceStore::shared(); }
};

// Defaults are 08:00, 12:00, 20:30 and 21:00, with every reminder on. Hour and minute are read as
// separate keys, so storing only a PM hour of 19 gives 19:30. An invalid stored value, such as
// hour 24 or a minute stored as a string, is ignored and its default is used, which here gives
// 08:00.
TEST_F(PrefsTest, DefaultsAndIndependentFallbacks)
{
    // p reads from the store on each call, so the later setInt calls change what this same object
    // returns.
    ReminderPreferences p(prefs());
    EXPECT_TRUE(p.morningEnabled() && p.hydrationEnabled() && p.pmSkincareEnabled() && p.eveningEnabled());
    EXPECT_EQ(p.morningTime(), QTime(8, 0));
    EXPECT_EQ(p.hydrationTime(), QTime(12, 0));
    EXPECT_EQ(p.pmSkincareTime(), QTime(20, 30));
    EXPECT_EQ(p.eveningTime(), QTime(21, 0));

    prefs().setInt(QStringLiteral("reminder_pm_skincare_hour"), 19);
    EXPECT_EQ(p.pmSkincareTime(), QTime(19, 30));
    prefs().setInt(QStringLiteral("reminder_evening_minute"), 45);
    EXPECT_EQ(p.eveningTime(), QTime(21, 45));
    prefs().setInt(QStringLiteral("reminder_morning_hour"), 24);          // out of range
    prefs().setString(QStringLiteral("reminder_morning_minute"), "15");   // another type
    EXPECT_EQ(p.morningTime(), QTime(8, 0));
    prefs().setBool(QStringLiteral("reminder_hydration_enabled"), false);
    EXPECT_FALSE(p.hydrationEnabled());
    EXPECT_TRUE(p.morningEnabled());
    // Each reminder has its own keys.
    EXPECT_EQ(p.hydrationTime(), QTime(12, 0));
}

TEST_F(PrefsTest, UpdatesWriteOnlyWhatTheyAreGivenThenRescheduleAndRebuild)
{
    ProviderContainer container;
    auto notifications = std::make_shared<RecordingNotifications>();
    // Every reschedule the notifier requests lands in the recorder instead of the real service.
    container.overrideProvider(notificationServiceProvider,
                               [notifications](platform::Ref&) -> std::shared_ptr<NotificationService> { return notifications; });
    int rebuilt = 0;
    // The count is 1 after the first update, which shows this listener is not called for the
    // initial value.
    container.listen(reminderPreferencesProvider, nullptr, [&rebuilt](const AsyncValue<ReminderPreferences>&) { ++rebuilt; });
    ASSERT_TRUE(container.read(reminderPreferencesProvider).hasValue());

    // Only the enabled key is written: the time keys stay absent.
    test::await(container.notifier(reminderPreferencesProvider).updatePmSkincare(false));
    EXPECT_EQ(prefs().keys(), QStringList{QStringLiteral("reminder_pm_skincare_enabled")});
    EXPECT_EQ(notifications->reschedules, 1);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_FALSE(container.read(reminderPreferencesProvider).value().pmSkincareEnabled());

    // The store is cleared so the next key check sees only what updateMorning writes.
    prefs().clear();
    // A nullopt enabled flag leaves that key unwritten. The time is stored as two keys, hour and
    // minute.
    test::await(container.notifier(reminderPreferencesProvider).updateMorning(std::nullopt, QTime(7, 5)));
    EXPECT_EQ(prefs().keys(), (QStringList{QStringLiteral("reminder_morning_hour"), QStringLiteral("reminder_morning_minute")}));
    EXPECT_EQ(container.read(reminderPreferencesProvider).value().morningTime(), QTime(7, 5));
    EXPECT_EQ(notifications->reschedules, 2);
    EXPECT_EQ(rebuilt, 2);

    test::await(container.notifier(reminderPreferencesProvider).updateEvening(true, QTime(22, 10)));
    // With both arguments nullopt nothing is written, yet a reschedule is still requested. The
    // count reaches 4: 2 earlier, plus one for evening and one for hydration.
    test::await(container.notifier(reminderPreferencesProvider).updateHydration(std::nullopt, std::nullopt));
    EXPECT_EQ(prefs().getBool(QStringLiteral("reminder_evening_enabled")), true);
    EXPECT_EQ(prefs().getInt(QStringLiteral("reminder_evening_hour")), 22);
    EXPECT_EQ(notifications->reschedules, 4);
    EXPECT_FALSE(prefs().containsKey(QStringLiteral("reminder_hydration_enabled")));
}

// Uses the real provider. Reading it creates the plugin instance without initializing the service,
// and both calls must still complete.
TEST(NotificationServiceTest, CreatingItCreatesThePluginInstance)
{
    ProviderContainer container;
    const auto& service = container.read(notificationServiceProvider);
    EXPECT_FALSE(service->isInitialized());
    EXPECT_TRUE(LocalNotificationsPlugin::exists());
    test::await(service->rescheduleReminders(ReminderPreferences(platform::PreferenceStore::shared())));
    test::await(service->showTestHydrationReminder());
}

TEST(SettingsTextsTest, AccountAndSyncTable)
{
    struct Account {
        AppAuthState state;
        bool cloud;
        QString title, subtitle;
        bool signOut;
    };
    // The title falls back from name to email to "Usuario", and an empty name counts like a
    // missing one. Sign-out is offered only to a linked account while a cloud is configured, and
    // never to a guest.
    const Account accounts[] = {
        {AppAuthState::guest(), false, "Invitado", "Modo local", false},
        {AppAuthState::guest(), true, "Invitado", "Modo local", false},
        {AppAuthState::google("42", "ana@example.com", "Ana"), false, "Ana", "Cuenta vinculada", false},
        {AppAuthState::google("42", "ana@example.com", "Ana"), true, "Ana", "Cuenta vinculada", true},
        {AppAuthState::google("42", "ana@example.com", ""), false, "ana@example.com", "Cuenta vinculada", false},
        {AppAuthState::cloud("u1", QStringLiteral("luz@example.com"), std::nullopt, true), true, "luz@example.com", "Cuenta vinculada", true},
        {AppAuthState::cloud("u1", QStringLiteral("luz@example.com"), QString(), true), true, "luz@example.com", "Cuenta vinculada", true},
        {AppAuthState::cloud("u1", std::nullopt, std::nullopt, true), true, "Usuario", "Cuenta vinculada", true},
    };
    for (const Account& a : accounts) {
        // Empty URL and key mean no cloud. settingsOffersSignOut reads this process-wide config,
        // not the state alone.
        AppConfig::applyRuntime({}, {}, a.cloud ? QStringLiteral("https://cloud.example") : QString(),
                                a.cloud ? QStringLiteral("key") : QString(), {});
        EXPECT_EQ(settingsAccountTitle(a.state), a.title);
        EXPECT_EQ(settingsAccountSubtitle(a.state), a.subtitle);
        EXPECT_EQ(settingsOffersSignOut(a.state), a.signOut) << a.title.toStdString();
    }
    // Resets the config so later tests don't see the last row's cloud.
    AppConfig::resetForTesting();

    struct Sync {
        SyncUiState ui;
        int pending;
        std::optional<QString> message;
        QString subtitle, icon;
    };
    // Syncing wins over any message. A pending count wins over the message, with no singular form
    // ("1 pendientes"). With nothing pending, the message is shown, or "Al día" if there is none.
    // Only offline changes the icon, to cloud_off.
    const Sync syncs[] = {
        {SyncUiState::syncing, 3, QStringLiteral("x"), "Sincronizando…", "cloud_done"},
        {SyncUiState::idle, 3, std::nullopt, "3 pendientes", "cloud_done"},
        {SyncUiState::idle, 1, QStringLiteral("Modo local"), "1 pendientes", "cloud_done"},
        {SyncUiState::idle, 0, std::nullopt, "Al día", "cloud_done"},
        {SyncUiState::idle, 0, QStringLiteral("Modo local"), "Modo local", "cloud_done"},
        {SyncUiState::error, 0, QStringLiteral("Exception: fallo de red"), "Exception: fallo de red", "cloud_done"},
        {SyncUiState::offline, 0, QStringLiteral("Sin conexión"), "Sin conexión", "cloud_off"},
        {SyncUiState::offline, 2, std::nullopt, "2 pendientes", "cloud_off"},
    };
    for (const Sync& s : syncs) {
        SyncEngineState state;
        state.uiState = s.ui;
        state.pendingCount = s.pending;
        state.message = s.message;
        EXPECT_EQ(settingsSyncSubtitle(state), s.subtitle);
        EXPECT_EQ(settingsSyncIcon(state), s.icon);
    }

    // The changes this account does not send, each kind in one sentence, in this order.
    struct Waiting {
        int guest, others, withoutOwner, setAside;
        QString text;
    };
    // All zeros give an empty text. Each nonzero count adds its own sentence, singular or plural
    // by count, joined with a space. waitingForOthers is 0 in every row.
    const Waiting waitings[] = {
        {0, 0, 0, 0, ""},
        {0, 0, 1, 0,
         "1 cambio de una versión anterior, sin cuenta anotada, se queda en este equipo: no se envía a la nube."},
        {0, 0, 0, 1, "1 cambio no se pudo enviar a la nube: se guarda aparte en este equipo y los demás se envían."},
        {1, 0, 2, 3,
         "1 cambio hecho como invitado se queda en este equipo: no se envía con esta cuenta. 2 cambios de una versión "
         "anterior, sin cuenta anotada, se quedan en este equipo: no se envían a la nube. 3 cambios no se pudieron "
         "enviar a la nube: se guardan aparte en este equipo y los demás se envían."},
    };
    for (const Waiting& w : waitings) {
        SyncEngineState state;
        state.waitingForGuest = w.guest;
        state.waitingForOthers = w.others;
        state.withoutOwner = w.withoutOwner;
        state.setAside = w.setAside;
        EXPECT_EQ(settingsWaitingText(state), w.text);
    }

    // Hour and minute are zero-padded to two digits.
    EXPECT_EQ(formatTime(QTime(7, 5)), QStringLiteral("07:05"));
    EXPECT_EQ(formatTime(QTime(20, 30)), QStringLiteral("20:30"));
    EXPECT_EQ(formatTime(QTime(0, 0)), QStringLiteral("00:00"));
}

// The app for a stored guest, opened on the settings page from the shell's gear.
class SettingsPageTest : public test::AppTest {
protected:
    // The guest mode and the 07:05 morning time are stored before AuthBootstrap::load and before
    // the app is built, so the page shows them. The page opens from /notas so that going back has
    // somewhere to return to.
    void SetUp() override
    {
        platform::Folders::setDocumentsForTesting(dir.path());
        setProcessSecureStorage(std::make_shared<platform::MemorySecureStorage>());
        prefs().setString(QStringLiteral("auth_mode"), QStringLiteral("guest"));
        prefs().setInt(QStringLiteral("reminder_morning_hour"), 7);
        prefs().setInt(QStringLiteral("reminder_morning_minute"), 5);
        test::await(AuthBootstrap::load());
        auto container = std::make_unique<ProviderContainer>();
        container->overrideProvider(notificationServiceProvider,
                                    [n = notifications](platform::Ref&) -> std::shared_ptr<NotificationService> { return n; });
        app = std::make_unique<PlenoraApp>(std::move(container));
        app->resize(1280, 720);
        app->show();
        QApplication::processEvents();
        router().go(QStringLiteral("/notas"));
        QApplication::processEvents();
        // The gear is found by object name inside the shell.
        auto* gear = app->findChild<AppShell*>()->findChild<QAbstractButton*>(QStringLiteral("settingsButton"));
        gear->click();
        QApplication::processEvents();
    }
    // Destroys the app after each test so the next SetUp builds a new one.
    void TearDown() override { app.reset(); }
    platform::PreferenceStore& prefs() { return platform::PreferenceStore::shared(); }
    platform::RouterModel& router() { return *app->container().read(routerProvider); }
    SettingsScreen* page() { return app->findChild<SettingsScreen*>(); }

    // A new recorder per test, shared with the override lambda through the copied pointer.
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::unique_ptr<PlenoraApp> app;
};

TEST_F(SettingsPageTest, ShowsTheGuestTheSyncStateAndTheStoredReminders)
{
    EXPECT_EQ(router().currentLocation(), QStringLiteral("/ajustes"));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->scaffold()->title(), QStringLiteral("Ajustes"));
    EXPECT_EQ(page()->accountTile()->titleLabel()->text(), QStringLiteral("Invitado"));
    EXPECT_EQ(page()->accountTile()->subtitleLabel()->text(), QStringLiteral("Modo local"));
    EXPECT_FALSE(page()->signOutTile()->isVisible());
    EXPECT_EQ(page()->syncTile()->subtitleLabel()->text(), QStringLiteral("Al día"));
    EXPECT_EQ(page()->syncTile()->iconName(), QStringLiteral("cloud_done"));

    EXPECT_FALSE(page()->remindersSpinner()->isVisible());
    EXPECT_FALSE(page()->remindersError()->isVisible());
    const QStringList titles{"Reflexión matutina", "Hidratación", "Rutina PM (skincare)", "Gratitud del día"};
    const QStringList times{"07:05", "12:00", "20:30", "21:00"};
    // Four tiles in fixed order. Only morning shows the stored 07:05; the others show defaults.
    ASSERT_EQ(page()->reminderTiles().size(), 4);
    for (int i = 0; i < 4; ++i) {
        ReminderTile* t = page()->reminderTiles()[i];
        EXPECT_EQ(t->tile()->titleLabel()->text(), titles[i]);
        EXPECT_EQ(t->tile()->subtitleLabel()->text(), times[i]);
        EXPECT_TRUE(t->toggle()->isOn());
        EXPECT_EQ(t->clockButton()->toolTip(), QStringLiteral("Cambiar hora"));
    }

    // A sync pressed without a configured cloud says so.
    page()->syncButton()->click();
    EXPECT_TRUE(test::waitUntil([this] { return page()->syncTile()->subtitleLabel()->text() == QStringLiteral("Modo local"); }));
}

TEST_F(SettingsPageTest, SwitchesTimesTheTestReminderAndThePerformanceSwitch)
{
    ReminderTile* hydration = page()->reminderTiles()[1];
    // Turning hydration off writes only its enabled key and causes the first reschedule.
    hydration->toggle()->click();
    EXPECT_TRUE(test::waitUntil([this] { return notifications->reschedules == 1; }));
    EXPECT_EQ(prefs().getBool(QStringLiteral("reminder_hydration_enabled")), false);
    EXPECT_FALSE(page()->reminderTiles()[1]->toggle()->isOn());
    EXPECT_FALSE(prefs().containsKey(QStringLiteral("reminder_hydration_hour")));

    // The clock: a confirmed time is stored, a cancelled dialog changes nothing.
    ReminderTile* evening = page()->reminderTiles()[3];
    // The cancel pass runs first, so its check runs while no evening time is stored. It also makes
    // the dialog open at 21:00 on both passes. Button 0 cancels and button 1 confirms.
    for (bool confirm : {false, true}) {
        evening->clockButton()->click();
        QApplication::processEvents();
        auto* fields = app->findChild<platform::ui::TimeFields*>();
        ASSERT_NE(fields, nullptr);
        EXPECT_EQ(fields->time(), QTime(21, 0));
        fields->setTime(QTime(6, 40));
        auto* dialog = app->findChild<platform::ui::Dialog*>();
        dialog->actionButtons()[confirm ? 1 : 0]->click();
        // Waits for the dialog to close so the next pass does not find the old one.
        test::waitUntil([this] { return app->findChild<platform::ui::Dialog*>() == nullptr; });
        QApplication::processEvents();
        if (!confirm) {
            EXPECT_FALSE(prefs().containsKey(QStringLiteral("reminder_evening_hour")));
        }
    }
    // One reschedule comes from the toggle and one from the confirmed time; the cancelled dialog
    // adds none.
    EXPECT_TRUE(test::waitUntil([this] { return notifications->reschedules == 2; }));
    EXPECT_EQ(prefs().getInt(QStringLiteral("reminder_evening_hour")), 6);
    EXPECT_EQ(prefs().getInt(QStringLiteral("reminder_evening_minute")), 40);
    // Changing the time writes only the hour and minute keys.
    EXPECT_FALSE(prefs().containsKey(QStringLiteral("reminder_evening_enabled")));
    EXPECT_EQ(page()->reminderTiles()[3]->tile()->subtitleLabel()->text(), QStringLiteral("06:40"));

    // The test reminder reports "Notificación enviada" in a snack bar shown for 4000 ms.
    QTest::mouseClick(page()->testTile(), Qt::LeftButton);
    platform::ui::SnackBar* bar = nullptr;
    EXPECT_TRUE(test::waitUntil([&] {
        bar = platform::ui::SnackBar::of(page());
        return bar && bar->currentText() == QStringLiteral("Notificación enviada");
    }));
    EXPECT_EQ(notifications->tests, 1);
    EXPECT_EQ(bar->currentDuration(), std::chrono::milliseconds(4000));

    // The performance switch starts on; one click turns it off.
    page()->performanceSwitch()->click();
    EXPECT_FALSE(page()->performanceSwitch()->isOn());
}

// Escape on the scaffold goes back to /notas. After reopening from the gear, Alt+Left sent to the
// focused widget inside the page does the same.
TEST_F(SettingsPageTest, EscapeAndAltLeftGoBack)
{
    QTest::keyClick(page()->scaffold(), Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([this] { return router().currentLocation() == QStringLiteral("/notas"); }));
    app->findChild<AppShell*>()->findChild<QAbstractButton*>(QStringLiteral("settingsButton"))->click();
    QApplication::processEvents();
    ASSERT_EQ(router().currentLocation(), QStringLiteral("/ajustes"));
    // app->focusWidget is used because the test window may not be the active one.
    QWidget* focused = app->focusWidget();  // the window's focus, active or not
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused == page()->scaffold() || page()->scaffold()->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(test::waitUntil([this] { return router().currentLocation() == QStringLiteral("/notas"); }));
}

// A back action is counted through the back button's clicked signal. The first Escape in a field
// only takes focus out of it and keeps the text. The next Escape goes back, and Alt+Left goes back
// even from inside the field.
TEST(SubPageKeysTest, EscapeInATextFieldFirstLeavesTheField)
{
    auto* body = new QWidget();
    auto* field = new QLineEdit(body);
    (new QVBoxLayout(body))->addWidget(field);
    SubPageScaffold page(QStringLiteral("Notas"), body, QStringLiteral("/"));
    int backs = 0;
    QObject::connect(page.backButton(), &QAbstractButton::clicked, [&backs] { ++backs; });
    page.resize(400, 300);
    page.show();
    QApplication::processEvents();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("idea"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(backs, 0);
    EXPECT_FALSE(field->hasFocus() && page.focusWidget() == field);
    EXPECT_EQ(field->text(), QStringLiteral("idea"));
    QTest::keyClick(page.focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(backs, 1);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(backs, 2);
}

// With a cloud configured, a Google account with an empty name shows its email and the sign-out
// tile. The config is reset for later tests.
TEST_F(SettingsPageTest, SignOutIsOfferedToALinkedAccountWithACloud)
{
    AppConfig::applyRuntime({}, {}, QStringLiteral("https://cloud.example"), QStringLiteral("key"), {});
    app->container().notifier(authProvider).setAuthState(AppAuthState::google("7", "ana@example.com", ""));
    QApplication::processEvents();
    EXPECT_EQ(page()->accountTile()->titleLabel()->text(), QStringLiteral("ana@example.com"));
    EXPECT_EQ(page()->accountTile()->subtitleLabel()->text(), QStringLiteral("Cuenta vinculada"));
    EXPECT_TRUE(page()->signOutTile()->isVisible());
    AppConfig::resetForTesting();
}

}  // namespace
