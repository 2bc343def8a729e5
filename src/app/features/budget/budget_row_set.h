#pragma once
// The data rows of one budget table, kept by entry id.
//
// How a tab page uses it: make the ExcelTable once (title, header row, optional add button and
// totals row) and a BudgetRowSet over it with a function that fills one row, then hand every
// new list of the month to show():
//
//     table_ = new ExcelTable(QStringLiteral("1. Ingresos (entradas de dinero)"),
//                             ExcelRow::header({{"Fecha", 2}, {"Concepto", 4},
//                                               {"Monto", 3, ExcelAlign::right}, {"", 1}}));
//     rows_ = std::make_unique<BudgetRowSet>(container(), table_,
//         [](BudgetRowEditors& row, const BudgetEntry&) {
//             row.text(2, [](const BudgetEntry& e) { return formatDate(e.entryDate()); });
//             row.title(4);
//             row.money(3, MoneyField::amount());
//             row.deleteButton(1);
//         });
//     ...
//     void IncomeTab::setMonth(const BudgetMonthSummary& s, int month)
//     {
//         rows_->show(s.ofSection(BudgetEntryType::income));
//         totalCell_->setText(formatMoney(...));   // the tab keeps its footer cells itself
//     }
//
// The fill function runs once per entry id, when the table first needs its row (at once for the
// first rows, later for rows that come near the view, see ExcelTable::setRowKeys); afterwards
// the row is only moved to its new place and its display cells (text(), custom() updates, the
// paid mark) are set from the newest entry. While the user works in the table (the focus in it
// or the pointer over it) the rows keep their places, so that a row just written does not move
// from under the pointer: a new order takes effect once the table is left or shown again (a new
// tab or month builds it anew); a new row meanwhile takes its place in the new order. Editors keep their text, cursor and focus while their entry
// stays in the list, also when the entry moves because it was just written. Every write starts
// from the newest form of the entry (BudgetEntryLedger), so editing the title and then the
// amount of a row sends both. Rows whose entry left the list are deleted.

#include "features/budget/budget_month_summary.h"
#include "features/budget/budget_row_editors.h"
#include "features/budget/excel_table.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <unordered_map>
#include <memory>
#include <vector>

namespace plenora {

class BudgetRowSet {
public:
    using FillRow = std::function<void(BudgetRowEditors& row, const BudgetEntry& entry)>;

    BudgetRowSet(platform::ProviderContainer& container, ExcelTable* table, FillRow fill);
    ~BudgetRowSet();
    BudgetRowSet(const BudgetRowSet&) = delete;
    BudgetRowSet& operator=(const BudgetRowSet&) = delete;

    // Shows these entries, in this order.
    void show(const BudgetEntryRange& entries);

    ExcelTable* table() const { return table_; }
    ExcelRow* row(const QString& id) const;
    const std::shared_ptr<BudgetEntryLedger>& ledger() const { return ledger_; }

private:
    ExcelRow* makeRow(const QString& id);
    // Puts the rows of the last list in its order, or, while the table is in use, keeps the
    // places of the rows shown.
    void place();
    // Takes an entry of the list into the ledger and shows it in its row if it changed (or a
    // write of it is under way).
    void refreshIfChanged(const BudgetEntry& entry);
    // Whether the table shows the rows in the places place() would give them.
    bool placed() const;
    // Shows a list of the same ids in the same places as the last one, refreshing the entries
    // that do not share their data with the last list's and those the ledger has not settled;
    // false (and nothing done) when the ids differ.
    bool showChanged(const BudgetEntryRange& entries);

    platform::ProviderContainer& container_;
    QPointer<ExcelTable> table_;
    FillRow fill_;
    std::shared_ptr<BudgetEntryLedger> ledger_;
    std::unordered_map<QString, std::unique_ptr<BudgetRowEditors>> rows_;
    QStringList order_;
    // The last list, in its order (with repeats), and where each id is in it.
    std::vector<BudgetEntry> listed_;
    QHash<QString, int> places_;
    bool repeats_ = false;
    // Whether the table holds order_ as the last place() set it.
    bool inOrder_ = false;
    QMetaObject::Connection reorder_;
};

}  // namespace plenora
