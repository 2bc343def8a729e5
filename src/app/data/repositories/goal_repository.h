#pragma once

#include "data/app_database.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace plenora {

class SyncOutbox;

// The user's goals: listed and added (never changed here); each new goal is queued for sync.
class GoalRepository : public std::enable_shared_from_this<GoalRepository> {
public:
    GoalRepository(AppDatabase& db, QString userId, SyncOutbox& sync);

    const QString& userId() const { return userId_; }

    // All the user's goals, completed or not, by title in byte order; live.
    std::shared_ptr<platform::sql::LiveQuery<Goal>> watchGoals();

    struct GoalOptions {
        std::optional<QString> category;
        // The vision board passes the path of a picked photo.
        std::optional<QString> imageUrl;
    };
    QCoro::Task<void> addGoal(QString title, GoalOptions options = {});

private:
    QPointer<AppDatabase> db_;
    QString userId_;
    SyncOutbox* sync_;
};

extern const platform::Provider<std::shared_ptr<GoalRepository>> goalRepositoryProvider;

}  // namespace plenora
