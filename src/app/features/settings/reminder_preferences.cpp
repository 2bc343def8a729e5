/*
 * Maps each reminder to its preference keys and default time, reads and writes those keys through
 * the shared preference store, and exposes them through a notifier. ReminderPreferences holds only
 * a pointer to the store, so every read goes to the store at the moment it is made rather than to
 * a snapshot. The notifier's update writes through that pointer, asks the notification service to
 * replan, then invalidates its own provider so listeners receive a freshly built value. A failed
 * store write becomes a Failure that propagates out of update before any rescheduling.
 */
#include "features/settings/reminder_preferences.h"

#include "features/settings/notification_service.h"
#include "platform/store/preference_store.h"
#include "platform/system/failure.h"

namespace plenora {

// These words are part of the stored keys, so renaming one would leave values already saved under
// the old key unread.
QString reminderKeyWord(Reminder r)
{
    switch (r) {
    case Reminder::morning:
        return QStringLiteral("morning");
    case Reminder::hydration:
        return QStringLiteral("hydration");
    case Reminder::pmSkincare:
        return QStringLiteral("pm_skincare");
    case Reminder::evening:
        return QStringLiteral("evening");
    }
    // Reached only for a value outside the four enumerators; the keys then come out as
    // "reminder__enabled", "reminder__hour" and "reminder__minute".
    return {};
}

QString reminderEnabledKey(Reminder r) { return QStringLiteral("reminder_%1_enabled").arg(reminderKeyWord(r)); }
QString reminderHourKey(Reminder r) { return QStringLiteral("reminder_%1_hour").arg(reminderKeyWord(r)); }
QString reminderMinuteKey(Reminder r) { return QStringLiteral("reminder_%1_minute").arg(reminderKeyWord(r)); }

QTime reminderDefaultTime(Reminder r)
{
    switch (r) {
    case Reminder::morning:
        return QTime(8, 0);
    case Reminder::hydration:
        return QTime(12, 0);
    case Reminder::pmSkincare:
        return QTime(20, 30);
    case Reminder::evening:
        return QTime(21, 0);
    }
    // Midnight is returned only for a value outside the four enumerators.
    return QTime(0, 0);
}

namespace {

// A stored integer counts only within 0..max; a missing, negative or too large value yields
// fallback. Example: a stored hour of 24 with max 23 reads as the default hour.
int storedOr(const platform::PreferenceStore& store, const QString& key, int max, int fallback)
{
    const std::optional<qint64> v = store.getInt(key);
    return v && *v >= 0 && *v <= max ? static_cast<int>(*v) : fallback;
}

// Turns a false result from a store write into a Failure, which aborts the caller's update before
// it reschedules.
void saved(bool ok)
{
    if (!ok) {
        throw Failure(QStringLiteral("No se pudieron guardar los recordatorios."));
    }
}

}  // namespace

bool ReminderPreferences::enabled(Reminder r) const { return store_->getBool(reminderEnabledKey(r)).value_or(true); }

QTime ReminderPreferences::time(Reminder r) const
{
    const QTime d = reminderDefaultTime(r);
    // Example: for pmSkincare with only a minute of 15 stored, the hour falls back to 20 and the
    // result is 20:15.
    return QTime(storedOr(*store_, reminderHourKey(r), 23, d.hour()), storedOr(*store_, reminderMinuteKey(r), 59, d.minute()));
}

void ReminderPreferences::setEnabled(Reminder r, bool on) { saved(store_->setBool(reminderEnabledKey(r), on)); }

void ReminderPreferences::setTime(Reminder r, QTime t)
{
    // These are two separate writes: if the minute write throws, the new hour is already stored
    // next to the previous minute.
    saved(store_->setInt(reminderHourKey(r), t.hour()));
    saved(store_->setInt(reminderMinuteKey(r), t.minute()));
}

AsyncValue<ReminderPreferences> ReminderPreferencesNotifier::build(platform::Ref&)
{
    try {
        // Any exception while opening the shared store becomes the provider's error state instead
        // of escaping build.
        return AsyncValue<ReminderPreferences>::data(ReminderPreferences(platform::PreferenceStore::shared()));
    } catch (...) {
        return AsyncValue<ReminderPreferences>::failure(std::current_exception());
    }
}

QCoro::Task<void> ReminderPreferencesNotifier::update(Reminder r, std::optional<bool> enabled, std::optional<QTime> time)
{
    // Without a value, a build error is rethrown to the caller as it is; a state with neither
    // value nor error raises its own Failure.
    if (!state().hasValue()) {
        if (state().hasError()) {
            std::rethrow_exception(state().error());
        }
        throw Failure(QStringLiteral("Los recordatorios aún no están listos."));
    }
    // Copies only the store pointer, so the writes below land in the same store the current state
    // reads from.
    ReminderPreferences prefs = state().value();
    if (enabled) {
        prefs.setEnabled(r, *enabled);
    }
    // An invalid time is ignored, the same as an absent one.
    if (time && time->isValid()) {
        prefs.setTime(r, *time);
    }
    std::shared_ptr<NotificationService> service = ref().read(notificationServiceProvider);
    co_await reschedule(std::move(service));
}

QCoro::Task<void> ReminderPreferencesNotifier::updateMorning(std::optional<bool> enabled, std::optional<QTime> time)
{
    return update(Reminder::morning, enabled, time);
}
QCoro::Task<void> ReminderPreferencesNotifier::updateHydration(std::optional<bool> enabled, std::optional<QTime> time)
{
    return update(Reminder::hydration, enabled, time);
}
QCoro::Task<void> ReminderPreferencesNotifier::updatePmSkincare(std::optional<bool> enabled, std::optional<QTime> time)
{
    return update(Reminder::pmSkincare, enabled, time);
}
QCoro::Task<void> ReminderPreferencesNotifier::updateEvening(std::optional<bool> enabled, std::optional<QTime> time)
{
    return update(Reminder::evening, enabled, time);
}

QCoro::Task<void> ReminderPreferencesNotifier::reschedule(std::shared_ptr<NotificationService> service)
{
    if (!state().hasValue()) {
        co_return;
    }
    const ReminderPreferences prefs = state().value();
    // The container and the guard token are taken before the await, because the notifier may be
    // replaced while it is pending; after it, only these locals are used.
    platform::ProviderContainer* container = &ref().container();
    const platform::LifetimeGuard::Token alive = guard_.token();
    co_await service->rescheduleReminders(prefs);
    // The provider is invalidated only when the token still converts to true.
    if (alive) {
        container->invalidate(reminderPreferencesProvider);  // replaces this notifier
    }
}

const platform::NotifierProvider<ReminderPreferencesNotifier> reminderPreferencesProvider{
    "reminderPreferencesProvider"};

}  // namespace plenora
