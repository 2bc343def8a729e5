#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>

#include <memory>

namespace plenora {

class ReminderPreferences;

// The local-notifications plugin. Its one shared instance is created with the notification
// service; on this platform it is given no work.
class LocalNotificationsPlugin {
public:
    static LocalNotificationsPlugin& instance();
    // Whether the shared instance exists yet.
    static bool exists();

private:
    LocalNotificationsPlugin() = default;
};

// Local notifications: the one object start-up, the settings page and the reminders talk to.
// On this platform its operations complete at once and do nothing.
class NotificationService {
public:
    NotificationService();
    virtual ~NotificationService() = default;

    bool isInitialized() const { return initialized_; }
    void initialize() {}

    // Plans the reminders anew after a change of the reminder preferences.
    virtual QCoro::Task<void> rescheduleReminders(const ReminderPreferences& preferences);
    // Shows the test hydration reminder of the settings page.
    virtual QCoro::Task<void> showTestHydrationReminder();

private:
    bool initialized_ = false;
};

inline const platform::Provider<std::shared_ptr<NotificationService>> notificationServiceProvider{
    "notificationServiceProvider", [](platform::Ref&) { return std::make_shared<NotificationService>(); }};

}  // namespace plenora
