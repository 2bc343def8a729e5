#pragma once

#include "data/repositories/async_value.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>
#include <QTime>

#include <memory>
#include <optional>

namespace plenora {

namespace platform {
class PreferenceStore;
}

class NotificationService;

// The four daily reminders.
enum class Reminder { morning, hydration, pmSkincare, evening };

inline constexpr Reminder kReminders[] = {Reminder::morning, Reminder::hydration, Reminder::pmSkincare,
                                          Reminder::evening};

// The key word of a reminder in its preference keys ("morning", "hydration", "pm_skincare",
// "evening").
QString reminderKeyWord(Reminder r);
// "reminder_<word>_enabled", "reminder_<word>_hour", "reminder_<word>_minute".
QString reminderEnabledKey(Reminder r);
QString reminderHourKey(Reminder r);
QString reminderMinuteKey(Reminder r);
// Every reminder is on by default, at 08:00, 12:00, 20:30 and 21:00.
QTime reminderDefaultTime(Reminder r);

// The reminder choices as the preference store holds them, read when asked. A missing key (or
// one holding another type or a value out of range) reads as the reminder's default; the hour
// and the minute fall back each on its own.
class ReminderPreferences {
public:
    explicit ReminderPreferences(platform::PreferenceStore& store) : store_(&store) {}

    bool enabled(Reminder r) const;
    QTime time(Reminder r) const;
    // Each raises a Failure when the store could not save the file (the value is kept in memory).
    void setEnabled(Reminder r, bool on);
    // Writes the hour, then the minute.
    void setTime(Reminder r, QTime t);

    bool morningEnabled() const { return enabled(Reminder::morning); }
    bool hydrationEnabled() const { return enabled(Reminder::hydration); }
    bool pmSkincareEnabled() const { return enabled(Reminder::pmSkincare); }
    bool eveningEnabled() const { return enabled(Reminder::evening); }
    QTime morningTime() const { return time(Reminder::morning); }
    QTime hydrationTime() const { return time(Reminder::hydration); }
    QTime pmSkincareTime() const { return time(Reminder::pmSkincare); }
    QTime eveningTime() const { return time(Reminder::evening); }
    void setMorningEnabled(bool on) { setEnabled(Reminder::morning, on); }
    void setHydrationEnabled(bool on) { setEnabled(Reminder::hydration, on); }
    void setPmSkincareEnabled(bool on) { setEnabled(Reminder::pmSkincare, on); }
    void setEveningEnabled(bool on) { setEnabled(Reminder::evening, on); }
    void setMorningTime(QTime t) { setTime(Reminder::morning, t); }
    void setHydrationTime(QTime t) { setTime(Reminder::hydration, t); }
    void setPmSkincareTime(QTime t) { setTime(Reminder::pmSkincare, t); }
    void setEveningTime(QTime t) { setTime(Reminder::evening, t); }

    platform::PreferenceStore& store() const { return *store_; }
    bool operator==(const ReminderPreferences& o) const { return store_ == o.store_; }

private:
    platform::PreferenceStore* store_;
};

// The reminder preferences once the store is open. Every update stores what it was given, asks
// the notification service to plan the reminders anew and then builds its value again, so that
// every view of it shows the stored values.
class ReminderPreferencesNotifier : public platform::Notifier<AsyncValue<ReminderPreferences>> {
public:
    AsyncValue<ReminderPreferences> build(platform::Ref& ref) override;

    // Each stores the flag when given, then the time when given, then reschedules.
    QCoro::Task<void> update(Reminder r, std::optional<bool> enabled, std::optional<QTime> time);
    QCoro::Task<void> updateMorning(std::optional<bool> enabled, std::optional<QTime> time = std::nullopt);
    QCoro::Task<void> updateHydration(std::optional<bool> enabled, std::optional<QTime> time = std::nullopt);
    QCoro::Task<void> updatePmSkincare(std::optional<bool> enabled, std::optional<QTime> time = std::nullopt);
    QCoro::Task<void> updateEvening(std::optional<bool> enabled, std::optional<QTime> time = std::nullopt);

    // Asks the service to plan the reminders anew, then rebuilds this provider. The notifier is
    // replaced by that rebuild: nothing of it may be touched once this has ended.
    QCoro::Task<void> reschedule(std::shared_ptr<NotificationService> service);

private:
    platform::LifetimeGuard guard_;
};

extern const platform::NotifierProvider<ReminderPreferencesNotifier> reminderPreferencesProvider;

}  // namespace plenora
