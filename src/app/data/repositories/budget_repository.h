#pragma once

#include "data/app_database.h"
#include "data/repositories/live_notifier.h"
#include "data/repositories/notifier_family.h"
#include "data/repositories/write_lanes.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace plenora {

class SyncOutbox;

// One row of the fixed-expense template.
struct FixedExpenseTemplateRow {
    int sortOrder;
    const char* title;  // UTF-8
};

// The rows every month's fixed-expense tab starts with, in order.
inline constexpr std::array<FixedExpenseTemplateRow, 8> kFixedExpenseTemplate{{
    {0, "Renta / Hipoteca"},
    {1, "Luz"},
    {2, "Agua"},
    {3, "Internet"},
    {4, "Plan de celular"},
    {5, "Despensa básica"},
    {6, "Gasolina / Transporte"},
    {7, "Suscripciones (Netflix, Spotify, iCloud)"},
}};

// The optional values of a new budget row.
struct BudgetEntryOptions {
    std::optional<QString> category;
    std::optional<QDateTime> entryDate;
    std::optional<double> goalTarget;
    double savedTotal = 0;
    int sortOrder = 0;
};

// Told of a repository's updates (on the thread that makes them): each one as it is issued,
// with the stamp it writes, and again when it has ended. The month lists use it to show an
// update before they have read it back.
class BudgetUpdateWatcher {
public:
    virtual ~BudgetUpdateWatcher() = default;
    // updateEntry(written) has been issued and stamps the row with `at`.
    virtual void updateIssued(quint64 ticket, const BudgetEntry& written, const QDateTime& at) = 0;
    // It has ended: stored, or failed with nothing stored.
    virtual void updateEnded(quint64 ticket, bool stored) = 0;
};

// The user's budget rows, each in a month (0..11) of the year-less calendar. Reads filter by the
// user; a change or delete addresses the row by id alone. Every write is queued for sync.
class BudgetRepository : public std::enable_shared_from_this<BudgetRepository> {
public:
    BudgetRepository(AppDatabase& db, QString userId, SyncOutbox& sync,
                     std::shared_ptr<WriteLanes> lanes = std::make_shared<WriteLanes>());

    const QString& userId() const { return userId_; }

    // The row `row` as a read gives it back once updateEntry(written) stamped `at` has been
    // stored: the written content, the stamp and "pending", the id, user and month of `row`.
    static BudgetEntry asStored(const BudgetEntry& row, const BudgetEntry& written, const QDateTime& at);

    // Watchers are told of every updateEntry from here on, until they are removed.
    void addUpdateWatcher(BudgetUpdateWatcher* watcher);
    void removeUpdateWatcher(BudgetUpdateWatcher* watcher);

    // The user's rows of the month, all types: by entry type, then sort order, then most
    // recently changed first; rows stamped with the same second come newest row first (by row
    // id: two adds within one second keep the order in which they were made); live.
    std::shared_ptr<platform::sql::LiveQuery<BudgetEntry>> watchMonth(int month);

    // Inserts a row and queues an "insert".
    QCoro::Task<void> addEntry(double amount, QString entryType, int month, QString title,
                               BudgetEntryOptions options = {});
    // Writes the entry's editable content to the row with its id (user and month untouched) and
    // queues an "update", also when no row has that id.
    QCoro::Task<void> updateEntry(BudgetEntry entry);
    // Deletes the row with that id and queues a "delete" without payload.
    QCoro::Task<void> deleteEntry(QString id);

    // Adds the fixed-expense template to the month unless the user has a "fixed" row there.
    // Calls for one month run one after another, so overlapping calls add the template once.
    QCoro::Task<void> seedFixedTemplate(int month);

private:
    QCoro::Task<void> seed(int month);
    // The statements that insert a new row and queue it.
    std::vector<platform::sql::SqlStatement> entryWrites(AppDatabase& db, double amount, const QString& entryType,
                                                         int month, const QString& title,
                                                         const BudgetEntryOptions& options) const;
    void tellEnded(quint64 ticket, bool stored);

    QPointer<AppDatabase> db_;
    QString userId_;
    SyncOutbox* sync_;
    std::shared_ptr<WriteLanes> lanes_;
    std::vector<BudgetUpdateWatcher*> watchers_;
    quint64 lastTicket_ = 0;
};

extern const platform::Provider<std::shared_ptr<BudgetRepository>> budgetRepositoryProvider;

// Moves `stored` (the new form of a row of the list) to the place a read of the month gives it
// (by type, then sort order, then newest change first) and gives true; gives false and leaves
// the list as it is when that place is not certain: the row is not in the list, its type or sort
// order changed, or another row of its type and sort order has the same stamp (a read orders
// those by storage, which the list does not know).
bool placeAsRead(std::vector<BudgetEntry>& list, const BudgetEntry& stored);

// A month's live list of budget rows. An update of one of its rows shows at once, moved to its
// new place, when that place is certain (placeAsRead); the list read back after the update
// settles it (a failed update is taken back).
class BudgetMonthList : public LiveNotifier<std::vector<BudgetEntry>>, private BudgetUpdateWatcher {
public:
    explicit BudgetMonthList(int month = 0) : month_(month) {}
    ~BudgetMonthList() override;
    AsyncValue<std::vector<BudgetEntry>> build(platform::Ref& ref) override;

private:
    struct Expected {
        quint64 ticket;
        BudgetEntry written;
        QDateTime at;
    };
    void updateIssued(quint64 ticket, const BudgetEntry& written, const QDateTime& at) override;
    void updateEnded(quint64 ticket, bool stored) override;
    // The rows read with the updates under way placed in them.
    std::vector<BudgetEntry> withExpected(std::vector<BudgetEntry> rows) const;
    void unwatch();

    int month_;
    std::shared_ptr<platform::sql::LiveQuery<BudgetEntry>> query_;
    std::weak_ptr<BudgetRepository> watched_;
    std::vector<Expected> expected_;
};

// One member per month, kept for the life of the container once asked for; rebuilt with the
// budget repository.
extern const NotifierFamily<int, BudgetMonthList> budgetMonthProvider;

}  // namespace plenora
