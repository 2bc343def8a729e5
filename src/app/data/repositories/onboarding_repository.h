#pragma once

#include "data/app_database.h"
#include "data/repositories/async_load_notifier.h"
#include "data/repositories/async_value.h"
#include "data/repositories/onboarding_reflection.h"
#include "data/repositories/write_lanes.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace plenora {

class SyncOutbox;

// The user's reflection, kept as the user's one canvas page of type "onboarding". Each save is
// queued for sync (the payload names the page, not its content).
class OnboardingRepository : public std::enable_shared_from_this<OnboardingRepository> {
public:
    OnboardingRepository(AppDatabase& db, QString userId, SyncOutbox& sync,
                         std::shared_ptr<WriteLanes> lanes = std::make_shared<WriteLanes>());

    const QString& userId() const { return userId_; }

    // The stored reflection, or the default one when there is no page or its content cannot be
    // read. Fails when the user has several "onboarding" pages.
    QCoro::Task<OnboardingReflection> load();
    // Stores the reflection in the user's page (its id, or a new one) and queues an "insert".
    // Saves of one user run one after another, so the user keeps one page.
    QCoro::Task<void> save(OnboardingReflection reflection);

private:
    QCoro::Task<std::optional<CanvasPage>> findPage();
    QCoro::Task<void> store(OnboardingReflection reflection);

    QPointer<AppDatabase> db_;
    QString userId_;
    SyncOutbox* sync_;
    std::shared_ptr<WriteLanes> lanes_;
};

extern const platform::Provider<std::shared_ptr<OnboardingRepository>> onboardingRepositoryProvider;

// The loaded reflection of the current repository; loads again when invalidated or when the
// repository changes.
class OnboardingReflectionLoader : public AsyncLoadNotifier<OnboardingReflection> {
public:
    AsyncValue<OnboardingReflection> build(platform::Ref& ref) override;
};

extern const platform::NotifierProvider<OnboardingReflectionLoader> onboardingReflectionProvider;

}  // namespace plenora
