#include "features/budget/budget_row_set.h"

#include <QSet>

#include <algorithm>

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
    // A list of the same entries in the same order (an edit shown, a read back of it) only
    // changes the rows whose entry changed: the ids left and the places of the rows are as
    // they were, so a long table pays for one compare per entry and nothing more.
    const bool sameIds = std::equal(entries.begin(), entries.end(), listedIds_.begin(), listedIds_.end(),
                                    [](const BudgetEntry& e, const QString& id) { return e.id() == id; });
    if (sameIds) {
        for (const BudgetEntry& entry : entries) {
            refreshIfChanged(entry);
        }
        if (!placed()) {
            place();
        }
        return;
    }
    listedIds_.clear();
    listedIds_.reserve(qsizetype(entries.size()));
    for (const BudgetEntry& entry : entries) {
        listedIds_.append(entry.id());
    }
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
        refreshIfChanged(entry);
        order.append(entry.id());
    }
    // The table deletes the rows it no longer gets; their editors go with them.
    for (auto it = rows_.begin(); it != rows_.end();) {
        it = shown.contains(it->first) ? std::next(it) : rows_.erase(it);
    }
    order_ = std::move(order);
    place();
}

void BudgetRowSet::refreshIfChanged(const BudgetEntry& entry)
{
    const bool changed = ledger_->received(entry);
    const auto it = rows_.find(entry.id());
    if (it != rows_.end() && (changed || ledger_->pending(entry.id()) > 0)) {
        it->second->refresh(*ledger_->latest(entry.id()));
    }
}

bool BudgetRowSet::placed() const
{
    // While the table is in use its rows keep their places: with the same ids there is nothing
    // new to place. Otherwise the table must hold the list's order.
    if (!table_ || (table_->isVisible() && table_->isInUse())) {
        return true;
    }
    if (table_->rowCount() != order_.size()) {
        return false;
    }
    for (int i = 0; i < order_.size(); ++i) {
        if (table_->keyAt(i) != order_[i]) {
            return false;
        }
    }
    return true;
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
