#pragma once

#include "data/app_database.h"
#include "features/budget/excel_cell.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <unordered_map>
#include <memory>
#include <optional>
#include <vector>

namespace plenora {

class BudgetRepository;
class ExcelRow;

// One money column of a budget row: how to read it (none reads as 0) and how to write it.
struct MoneyField {
    std::function<std::optional<double>(const BudgetEntry&)> read;
    std::function<BudgetEntry(const BudgetEntry&, double)> write;

    static MoneyField amount();
    static MoneyField budgetedAmount();
    static MoneyField paidAmount();
    static MoneyField goalTarget();
};

// The newest known form of each entry of one table, by id: the one the month's list emitted
// last or, from a write until the list has been read again after the last write ended, the one
// the last write sent. Every write
// starts from it, so that editing one column never sends an older value of another one. When
// the last write under way fails, the emitted form (what is stored) is the newest again, so a
// value that was not stored is not sent again with the next change of another column.
class BudgetEntryLedger : public std::enable_shared_from_this<BudgetEntryLedger> {
public:
    // Takes an emitted entry (kept aside while own writes of it are under way); true when it
    // differs from the one emitted before.
    bool received(const BudgetEntry& entry);
    // Forgets the entries whose ids are not in the list.
    void keepOnly(const std::vector<BudgetEntry>& entries);

    std::optional<BudgetEntry> latest(const QString& id) const;
    // How many writes of that entry are under way.
    int pending(const QString& id) const;
    // The ids whose newest form may not be the one emitted last: a write of them is under way,
    // or has ended and no list has been taken since.
    const QSet<QString>& unsettled() const { return unsettled_; }

    // Called when a write has ended: true when it was stored.
    using Done = std::function<void(bool stored)>;
    // Writes the entry through the repository without waiting: issued now, so the writes of a
    // table reach the database in the order they were made. A failed write changes nothing.
    void write(const std::shared_ptr<BudgetRepository>& repository, BudgetEntry entry, Done done = {});

private:
    struct Record {
        std::optional<BudgetEntry> emitted;
        std::optional<BudgetEntry> sent;
        int pending = 0;
    };
    static QCoro::Task<void> run(std::shared_ptr<BudgetEntryLedger> self, std::shared_ptr<BudgetRepository> repository,
                                 BudgetEntry entry, Done done);

    std::unordered_map<QString, Record> records_;
    QSet<QString> unsettled_;
};

// The cells of one budget row, bound to one entry by id. Each call adds one cell at the right
// of the row and gives it back. Editors write every change at once through
// BudgetRepository::updateEntry and keep their own text; display cells are set again from the
// newest entry whenever the month's list emits, and from the stored entry when a write of the
// row fails (the paid mark goes back). An editor whose text, once changed, says another value
// than the stored one and has no write under way (a text that is no number, a write that
// failed) is marked as not saved until the two agree again.
class BudgetRowEditors {
public:
    BudgetRowEditors(platform::ProviderContainer& container, std::shared_ptr<BudgetEntryLedger> ledger, QString id,
                     ExcelRow* row);

    const QString& id() const { return id_; }
    ExcelRow* row() const { return row_; }
    // The newest known form of the entry.
    BudgetEntry entry() const;

    // The title, left-aligned; every change writes the text exactly as typed (empty too).
    ExcelCell* title(int flex);
    // A money value with two decimals, right-aligned; a change that reads as a number (a comma
    // taken as the decimal point) writes it, anything else writes nothing.
    ExcelCell* money(int flex, MoneyField field, ExcelAlign align = ExcelAlign::right);
    // The paid mark; a click writes the new value.
    ExcelCell* paid(int flex);
    // The trash can: a click deletes the entry at once, without asking.
    ExcelCell* deleteButton(int flex);
    // A text made from the entry, made again at every emission.
    ExcelCell* text(int flex, std::function<QString(const BudgetEntry&)> textOf, ExcelAlign align = ExcelAlign::left,
                    bool bold = false);
    // A cell of the caller's own, with what to do at every emission (may be empty).
    ExcelCell* custom(ExcelCell* cell, std::function<void(const BudgetEntry&)> update = {});

    // Shows a newer entry in the display cells (editors keep their text).
    void refresh(const BudgetEntry& entry);

private:
    // Writes the newest form of the entry with one change; done is told how it ended, unless
    // this row has gone by then.
    void writeChange(const std::function<BudgetEntry(const BudgetEntry&)>& change, std::function<void(bool)> done);
    // After a write of the row failed: the display cells show the stored entry again.
    void writeFailed();

    platform::ProviderContainer& container_;
    std::shared_ptr<BudgetEntryLedger> ledger_;
    QString id_;
    ExcelRow* row_;
    std::vector<std::function<void(const BudgetEntry&)>> updates_;
    // What a write calls back once it ends checks this row is still there.
    platform::LifetimeGuard guard_;
};

}  // namespace plenora
