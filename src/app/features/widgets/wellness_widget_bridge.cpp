/*
 * Writes the day's water count, both skincare flags, a fixed glass maximum and a local timestamp
 * into the shared preference store, and stops with a Failure at the first key the store cannot
 * save; a provider builds the bridge.
 */
#include "features/widgets/wellness_widget_bridge.h"

#include "platform/store/preference_store.h"
#include "platform/system/clock.h"
#include "platform/system/failure.h"

namespace plenora {

namespace {

// Turns the store's false return into a Failure naming the key, which ends update before any later
// key is written.
void check(bool saved, const QString& key)
{
    if (!saved) {
        throw Failure(QStringLiteral("No se pudo guardar la preferencia %1").arg(key));
    }
}

}  // namespace

QString WellnessWidgetBridge::timestamp(const QDateTime& local)
{
    // Converted to local time first, so a UTC moment is written as local wall-clock time; no
    // offset is added.
    return local.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

QCoro::Task<void> WellnessWidgetBridge::update(int glasses, bool skincareAm, bool skincarePm)
{
    platform::PreferenceStore& store = platform::PreferenceStore::shared();
    check(store.setInt(kHydration, glasses), kHydration);
    check(store.setBool(kSkincareAm, skincareAm), kSkincareAm);
    check(store.setBool(kSkincarePm, skincarePm), kSkincarePm);
    check(store.setInt(kMaxGlasses, kMaxGlassesValue), kMaxGlasses);
    check(store.setString(kUpdated, timestamp(platform::Clock::now())), kUpdated);
    // Makes the body a coroutine, since it awaits nothing; a thrown Failure reaches the caller
    // through the task.
    co_return;
}

const platform::Provider<std::shared_ptr<WellnessWidgetBridge>> wellnessWidgetBridgeProvider{
    "wellnessWidgetBridgeProvider", [](platform::Ref&) { return std::make_shared<WellnessWidgetBridge>(); }};

}  // namespace plenora
