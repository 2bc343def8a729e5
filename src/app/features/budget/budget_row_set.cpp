#include "features/budget/budget_row_set.h"

#include <QSet>

namespace plenora {

BudgetRowSet::BudgetRowSet(platform::ProviderContainer& container, ExcelTable* table, FillRow fill)
    : container_(container), table_(table), fill_(std::move(fill)), ledger_(std::make_shared<BudgetEntryLedger>())
{
    if (table_) {
        reorder_ = QObject::connect(table_, &ExcelTable::mayReorder, table_, [this] { place(); });
    }
}

BudgetRowSet::~BudgetRowSet()
{
    QObject::disconnect(reorder_);
    if (table_) {
        table_->stopMaking();
    }
}

void BudgetRowSet::show(const std::vector<BudgetEntry>& entries)
{
    ledger_->keepOnly(entries);
    QStringList order;
    order.reserve(qsizetype(entries.size()));
    QSet<QString> shown;
    shown.reserve(qsizetype(entries.size()));
    for (const BudgetEntry& entry : entries) {
        if (shown.contains(entry.id())) {
            continue;  // one row per id
        }
        shown.insert(entry.id());
        const bool changed = ledger_->received(entry);
        const auto it = rows_.find(entry.id());
        if (it != rows_.end() && (changed || ledger_->pending(entry.id()) > 0)) {
            it->second->refresh(*ledger_->latest(entry.id()));
        }
        order.append(entry.id());
    }
    // The table deletes the rows it no longer gets; their editors go with them.
    for (auto it = rows_.begin(); it != rows_.end();) {
        it = shown.contains(it->first) ? std::next(it) : rows_.erase(it);
    }
    order_ = std::move(order);
    place();
}

void BudgetRowSet::place()
{
    if (!table_) {
        return;
    }
    QStringList keys = order_;
    if (table_->isVisible() && table_->isInUse()) {
        // The rows shown keep their places; new ones go where the new order puts them.
        const QSet<QString> listed(order_.begin(), order_.end());
        keys.clear();
        for (int i = 0; i < table_->rowCount(); ++i) {
            if (listed.contains(table_->keyAt(i))) {
                keys.append(table_->keyAt(i));
            }
        }
        const QSet<QString> kept(keys.begin(), keys.end());
        for (int i = 0; i < order_.size(); ++i) {
            if (!kept.contains(order_[i])) {
                keys.insert(std::min<qsizetype>(i, keys.size()), order_[i]);
            }
        }
    }
    // Rows are made when the table first needs them, from the newest form of their entry.
    table_->setRowKeys(keys, [this](const QString& id) { return makeRow(id); });
}

ExcelRow* BudgetRowSet::makeRow(const QString& id)
{
    const std::optional<BudgetEntry> entry = ledger_->latest(id);
    if (!entry) {
        return nullptr;
    }
    auto* row = new ExcelRow();
    row->setKey(id);
    auto editors = std::make_unique<BudgetRowEditors>(container_, ledger_, id, row);
    fill_(*editors, *entry);
    rows_[id] = std::move(editors);
    return row;
}

ExcelRow* BudgetRowSet::row(const QString& id) const
{
    const auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second->row();
}

}  // namespace plenora
