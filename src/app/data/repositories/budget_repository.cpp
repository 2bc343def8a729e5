/*
 * Keeps a user's monthly budget entries: it reads a month as a live query and writes inserts,
 * updates and deletes, each along with its sync-queue statements, through writeQueued.
 * BudgetRepository tells its registered watchers when an update starts and when it ends, using one
 * ticket per update. BudgetMonthList, one per month, uses those calls to show an edit before it is
 * stored, placing the row where the query's order will read it, and to fall back to the rows read
 * if the write fails. A new repository is made when the database or the user id changes, and each
 * list registers with it in build().
 */
#include "data/repositories/budget_repository.h"

#include "data/current_user.h"
#include "data/database_provider.h"
#include "data/repositories/repository_support.h"
#include "data/sync/sync_outbox.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"

#include <algorithm>

namespace plenora {

using platform::OrderedJson;

namespace {

// The same name goes to the sync-queue entries and to writeQueued.
const QString kTable = QStringLiteral("budget_entries");

// The sync payload carries only the id, the title and the entry type; the other columns are not in
// it.
OrderedJson entryPayload(const QString& id, const QString& title, const QString& entryType)
{
    OrderedJson payload = OrderedJson::object();
    payload["id"] = jsonString(id);
    payload["title"] = jsonString(title);
    payload["entry_type"] = jsonString(entryType);
    return payload;
}

}  // namespace

BudgetRepository::BudgetRepository(AppDatabase& db, QString userId, SyncOutbox& sync, std::shared_ptr<WriteLanes> lanes)
    : db_(&db), userId_(std::move(userId)), sync_(&sync), lanes_(std::move(lanes))
{
}

// Predicts the row that a finished updateEntry will read back. The id, owner and month come from
// row even if written holds others. The stamp is toUnixSeconds(at) times 1000, so its milliseconds
// are always zero, as a read gives them.
BudgetEntry BudgetRepository::asStored(const BudgetEntry& row, const BudgetEntry& written, const QDateTime& at)
{
    // updateEntry writes every column but the row's id, owner and month; a stamp is stored in
    // whole seconds and read as local time.
    BudgetEntry::Fields f = written.fields();
    f.id = row.id();
    f.userId = row.userId();
    f.atemporalMonth = row.atemporalMonth();
    f.updatedAt = QDateTime::fromMSecsSinceEpoch(platform::sql::toUnixSeconds(at) * 1000, Qt::LocalTime);
    f.syncStatus = QStringLiteral("pending");
    return BudgetEntry(std::move(f));
}

void BudgetRepository::addUpdateWatcher(BudgetUpdateWatcher* watcher)
{
    if (std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end()) {
        watchers_.push_back(watcher);
    }
}

void BudgetRepository::removeUpdateWatcher(BudgetUpdateWatcher* watcher) { std::erase(watchers_, watcher); }

void BudgetRepository::tellEnded(quint64 ticket, bool stored)
{
    // A copy: a watcher may go while it is told.
    const std::vector<BudgetUpdateWatcher*> watchers = watchers_;
    // A watcher removed during an earlier watcher's call is skipped, because it must still be in
    // watchers_ when its turn comes.
    for (BudgetUpdateWatcher* w : watchers) {
        if (std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end()) {
            w->updateEnded(ticket, stored);
        }
    }
}

// Within one type and sort order, rows are ordered newest change first, with rowIdDesc breaking
// equal stamps; placeAsRead copies this order.
std::shared_ptr<platform::sql::LiveQuery<BudgetEntry>> BudgetRepository::watchMonth(int month)
{
    AppDatabase& db = requireDatabase(db_);
    const BudgetEntriesTable& t = db.budgetEntries();
    auto q = db.select(t);
    q.where(t.userId().equals(userId_) && t.atemporalMonth().equals(month))
        .orderBy({t.entryType().asc(), t.sortOrder().asc(), t.updatedAt().desc(), t.rowIdDesc()});
    // A write of one row reads that row again, not the whole month.
    return q.watchChangedRows();
}

// Each call makes a new id, so each call inserts a new row, with the insert placed before its
// sync-queue statements. The due, cut-off, budgeted and paid columns start empty, and isPaid
// starts false.
std::vector<platform::sql::SqlStatement> BudgetRepository::entryWrites(AppDatabase& db, double amount,
                                                                       const QString& entryType, int month,
                                                                       const QString& title,
                                                                       const BudgetEntryOptions& options) const
{
    const QString id = platform::uuidV4();
    BudgetEntriesCompanion c;
    c.id = id;
    c.userId = userId_;
    c.updatedAt = platform::Clock::now();
    c.syncStatus = QStringLiteral("pending");
    c.title = title;
    c.amount = amount;
    c.category = options.category;
    c.entryType = entryType;
    c.atemporalMonth = std::optional<qint64>(month);
    c.entryDate = options.entryDate;
    c.dueDate = std::optional<QDateTime>();
    c.cutOffDate = std::optional<QDateTime>();
    c.budgetedAmount = std::optional<double>();
    c.paidAmount = std::optional<double>();
    c.isPaid = false;
    c.goalTarget = options.goalTarget;
    c.savedTotal = options.savedTotal;
    c.sortOrder = qint64(options.sortOrder);
    return withQueued(
        {AppDatabase::insertStatement(db.budgetEntries(), c)},
        sync_->queueEntry(userId_, kTable, id, QStringLiteral("insert"), entryPayload(id, title, entryType)));
}

QCoro::Task<void> BudgetRepository::addEntry(double amount, QString entryType, int month, QString title,
                                             BudgetEntryOptions options)
{
    const auto self = keepAlive(*this);
    AppDatabase& db = requireDatabase(db_);
    co_await writeQueued(&db, sync_, entryWrites(db, amount, entryType, month, title, options), kTable);
}

// Writes every column except id, owner and month, which keep their stored values. Watchers get
// updateIssued before the write and updateEnded after it, both with the same ticket. A failing
// write still ends its ticket with stored false before the exception reaches the caller.
QCoro::Task<void> BudgetRepository::updateEntry(BudgetEntry entry)
{
    const auto self = keepAlive(*this);
    const QDateTime at = platform::Clock::now();
    BudgetEntriesCompanion c;
    c.updatedAt = at;
    c.syncStatus = QStringLiteral("pending");
    c.title = entry.title();
    c.amount = entry.amount();
    c.category = entry.category();
    c.entryType = entry.entryType();
    c.entryDate = entry.entryDate();
    c.dueDate = entry.dueDate();
    c.cutOffDate = entry.cutOffDate();
    c.budgetedAmount = entry.budgetedAmount();
    c.paidAmount = entry.paidAmount();
    c.isPaid = entry.isPaid();
    c.goalTarget = entry.goalTarget();
    c.savedTotal = entry.savedTotal();
    c.sortOrder = entry.sortOrder();
    AppDatabase& db = requireDatabase(db_);
    const BudgetEntriesTable& t = db.budgetEntries();
    std::vector<platform::sql::SqlStatement> writes;
    if (auto row = AppDatabase::updateStatement(t, c, t.id().equals(entry.id()))) {
        writes.push_back(std::move(*row));
    }
    appendQueued(writes, sync_->queueEntry(userId_, kTable, entry.id(), QStringLiteral("update"),
                                           entryPayload(entry.id(), entry.title(), entry.entryType())));
    const quint64 ticket = ++lastTicket_;
    {
        const std::vector<BudgetUpdateWatcher*> watchers = watchers_;
        for (BudgetUpdateWatcher* w : watchers) {
            if (std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end()) {
                w->updateIssued(ticket, entry, at);
            }
        }
    }
    bool stored = false;
    try {
        co_await writeQueued(&db, sync_, std::move(writes), kTable);
        stored = true;
    } catch (...) {
        self->tellEnded(ticket, false);
        throw;
    }
    self->tellEnded(ticket, stored);
}

QCoro::Task<void> BudgetRepository::deleteEntry(QString id)
{
    const auto self = keepAlive(*this);
    AppDatabase& db = requireDatabase(db_);
    const BudgetEntriesTable& t = db.budgetEntries();
    co_await writeQueued(&db, sync_,
                         withQueued({AppDatabase::removeStatement(t, t.id().equals(id))},
                                    sync_->queueEntry(userId_, kTable, id, QStringLiteral("delete"))),
                         kTable);
}

// Seeds for the same user and month share one lane key in lanes_; seeds for other months use other
// keys.
QCoro::Task<void> BudgetRepository::seedFixedTemplate(int month)
{
    const QString key = laneKey({QStringLiteral("budget_template"), userId_, QString::number(month)});
    return lanes_->run<void>(key, [self = keepAlive(*this), month]() { return self->seed(month); });
}

// All template rows are built before the job runs, each with a new id, even though they are
// dropped when the month already has fixed rows.
QCoro::Task<void> BudgetRepository::seed(int month)
{
    AppDatabase& db = requireDatabase(db_);
    const BudgetEntriesTable& t = db.budgetEntries();
    auto fixed = db.select(t);
    fixed.where(t.userId().equals(userId_) && t.atemporalMonth().equals(month) &&
                t.entryType().equals(QStringLiteral("fixed")));
    std::vector<platform::sql::SqlStatement> rows;
    for (const FixedExpenseTemplateRow& row : kFixedExpenseTemplate) {
        BudgetEntryOptions options;
        options.sortOrder = row.sortOrder;
        appendQueued(rows, entryWrites(db, 0, QStringLiteral("fixed"), month, QString::fromUtf8(row.title), options));
    }
    // A month that has fixed rows keeps them; one that has none gets the template's, all at once:
    // read and written in one job and one transaction.
    co_await writeQueuedAfterReading(
        &db, sync_,
        [fixed, rows](platform::sql::Connection& c) {
            // Example: a month with one fixed row, even one the user added, gets no template rows,
            // while a month with none gets every template row, each with amount 0.
            return fixed.countOn(c) > 0 ? std::vector<platform::sql::SqlStatement>() : rows;
        },
        kTable);
}

// The database and the user id are watched, so a change in either makes a new repository; the
// write lanes are only read, so a change in them does not.
const platform::Provider<std::shared_ptr<BudgetRepository>> budgetRepositoryProvider{
    "budgetRepositoryProvider", [](platform::Ref& ref) {
        AppDatabase* db = ref.watch(databaseProvider);
        const QString userId = ref.watch(currentUserIdProvider);
        return std::make_shared<BudgetRepository>(*db, userId, syncOutbox(ref), ref.read(writeLanesProvider));
    }};

// Moves stored to where the month query would read it: inside its group of the same type and sort
// order, after every row with a later stamp. Example: with stamps A 10, B 8, X 5, C 3 and X
// changed to 9, one row is newer, so the result is A, X, B, C. Returns false, with the list
// untouched, when the row is missing, its type or sort order has changed, or another row in the
// group has the same second.
bool placeAsRead(std::vector<BudgetEntry>& list, const BudgetEntry& stored)
{
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&stored](const BudgetEntry& e) { return e.id() == stored.id(); });
    if (found == list.end() || found->entryType() != stored.entryType() || found->sortOrder() != stored.sortOrder()) {
        return false;
    }
    const auto sameGroup = [&stored](const BudgetEntry& e) {
        return e.sortOrder() == stored.sortOrder() && e.entryType() == stored.entryType();
    };
    // The rows of its type and sort order lie together, newest change first.
    auto first = found;
    while (first != list.begin() && sameGroup(*std::prev(first))) {
        --first;
    }
    auto last = std::next(found);
    while (last != list.end() && sameGroup(*last)) {
        ++last;
    }
    const qint64 stamp = stored.updatedAt().toSecsSinceEpoch();
    qsizetype newer = 0;
    for (auto it = first; it != last; ++it) {
        if (it == found) {
            continue;
        }
        const qint64 other = it->updatedAt().toSecsSinceEpoch();
        if (other == stamp) {
            return false;
        }
        newer += other > stamp ? 1 : 0;
    }
    // newer leaves out found, so place stays inside the group; each rotate moves the rows between
    // place and found by one slot toward found's old position.
    const auto place = first + newer;
    if (place <= found) {
        std::rotate(place, found, std::next(found));
    } else {
        std::rotate(found, std::next(found), std::next(place));
    }
    *place = stored;
    return true;
}

// Leaves the repository's watcher list, so it is never called about an update after it is gone.
BudgetMonthList::~BudgetMonthList() { unwatch(); }

void BudgetMonthList::unwatch()
{
    if (const std::shared_ptr<BudgetRepository> repository = watched_.lock()) {
        repository->removeUpdateWatcher(this);
    }
    watched_.reset();
    expected_.clear();
}

// Registers with the repository it now watches, after leaving the previous one, and follows a new
// query for the month. Each read is shown with the pending updates laid over it; the second
// function reports whether a read, with nothing pending, equals the list already shown.
AsyncValue<std::vector<BudgetEntry>> BudgetMonthList::build(platform::Ref& ref)
{
    const std::shared_ptr<BudgetRepository>& repository = ref.watch(budgetRepositoryProvider);
    unwatch();
    repository->addUpdateWatcher(this);
    watched_ = repository;
    query_ = repository->watchMonth(month_);
    // The read back after an update shown at once is most often the list shown already.
    follow<BudgetEntry>(
        query_, [this](const std::vector<BudgetEntry>& rows) { return withExpected(rows); },
        [this](const std::vector<BudgetEntry>& rows) { return expected_.empty() && state().value() == rows; });
    return loading();
}

// Lays each pending update over rows just read, in the order they were issued, so a read that
// arrives before a write is stored still shows the edit. An update whose row is not in rows is
// skipped.
std::vector<BudgetEntry> BudgetMonthList::withExpected(std::vector<BudgetEntry> rows) const
{
    for (const Expected& e : expected_) {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&e](const BudgetEntry& r) { return r.id() == e.written.id(); });
        if (row != rows.end()) {
            placeAsRead(rows, BudgetRepository::asStored(*row, e.written, e.at));
        }
    }
    return rows;
}

// Shows an edit at once, before it is stored, but only in a list that already shows the edited
// row. The update stays in expected_ even when the shown row already matches, so later reads keep
// laying it over the rows until it ends.
void BudgetMonthList::updateIssued(quint64 ticket, const BudgetEntry& written, const QDateTime& at)
{
    if (!state().hasValue()) {
        return;  // nothing shown yet: the first read will hold it
    }
    const std::vector<BudgetEntry>& shown = state().value();
    const auto row = std::find_if(shown.begin(), shown.end(),
                                  [&written](const BudgetEntry& r) { return r.id() == written.id(); });
    if (row == shown.end()) {
        return;  // not a row of this month
    }
    expected_.push_back({ticket, written, at});
    // The shown list changes in place: a month of many rows is not copied for one edit.
    // placeAsRead leaves the list as it was when it cannot place the row.
    const BudgetEntry stored = BudgetRepository::asStored(*row, written, at);
    if (*row == stored) {
        return;  // shown as it will be stored already
    }
    // The function reports to updateState whether the list changed. When placeAsRead cannot place
    // the row, the list stays as it was read until a read comes or the write ends.
    updateState([&stored](AsyncValue<std::vector<BudgetEntry>>& state) {
        std::vector<BudgetEntry>* list = state.valueToChange();
        return list && placeAsRead(*list, stored);
    });
}

// An unknown ticket is ignored: one issued while nothing was shown, or before unwatch cleared
// expected_.
void BudgetMonthList::updateEnded(quint64 ticket, bool stored)
{
    const auto it = std::find_if(expected_.begin(), expected_.end(), [ticket](const Expected& e) { return e.ticket == ticket; });
    if (it == expected_.end()) {
        return;
    }
    // Every list read from here on holds a stored update.
    expected_.erase(it);
    // Example: with updates 3 and 4 pending and update 3 failing, the list goes back to the last
    // rows read, with only update 4 laid over them.
    if (!stored && query_ && query_->hasValue() && !query_->error()) {
        // Nothing was stored: back to the rows read, with the other updates under way.
        setState(AsyncValue<std::vector<BudgetEntry>>::data(withExpected(query_->rows())));
    }
}

// One BudgetMonthList for each month number used as the key.
const NotifierFamily<int, BudgetMonthList> budgetMonthProvider{"budgetMonthProvider"};

}  // namespace plenora
