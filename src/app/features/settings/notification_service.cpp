/*
 * Holds one process-wide LocalNotificationsPlugin, made on the first instance() call and recorded
 * in a shared slot that exists() checks. NotificationService's constructor makes it; both reminder
 * tasks finish at once without doing anything.
 */
#include "features/settings/notification_service.h"

namespace plenora {

namespace {
LocalNotificationsPlugin*& shared()
{
    static LocalNotificationsPlugin* p = nullptr;
    return p;
}
}  // namespace

LocalNotificationsPlugin& LocalNotificationsPlugin::instance()
{
    if (!shared()) {
        static LocalNotificationsPlugin plugin;
        shared() = &plugin;
    }
    return *shared();
}

bool LocalNotificationsPlugin::exists() { return shared() != nullptr; }

NotificationService::NotificationService() { LocalNotificationsPlugin::instance(); }

QCoro::Task<void> NotificationService::rescheduleReminders(const ReminderPreferences&) { co_return; }

QCoro::Task<void> NotificationService::showTestHydrationReminder() { co_return; }

}  // namespace plenora
