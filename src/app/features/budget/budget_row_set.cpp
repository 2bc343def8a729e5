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

void BudgetRowSet::show(const BudgetEntryRange& list)
{
    // A list of the same entries in the same order (an edit shown, a read back of it) only
    // changes the rows whose entry changed: the ids left and the places of the rows are as
    // they were, and an entry that shares its data with the last list's is the one shown.
    if (showChanged(list)) {
        return;
    }
    listed_ = list.toVector();
    const std::vector<BudgetEntry>& entries = listed_;
    ledger_->keepOnly(entries);
    QStringList order;
    order.reserve(qsizetype(entries.size()));
    places_.clear();
    places_.reserve(qsizetype(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const BudgetEntry& entry = entries[i];
        if (places_.contains(entry.id())) {
            continue;  // one row per id
        }
        places_.insert(entry.id(), int(i));
        refreshIfChanged(entry);
        order.append(entry.id());
    }
    repeats_ = size_t(places_.size()) != entries.size();
    // The table deletes the rows it no longer gets; their editors go with them.
    for (auto it = rows_.begin(); it != rows_.end();) {
        it = places_.contains(it->first) ? std::next(it) : rows_.erase(it);
    }
    order_ = std::move(order);
    place();
}

bool BudgetRowSet::showChanged(const BudgetEntryRange& entries)
{
    // With an id listed twice every entry of it is taken in again, as the whole list is.
    if (repeats_ || entries.size() != listed_.size()) {
        return false;
    }
    std::vector<size_t> changed;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (&entries[i].fields() == &listed_[i].fields()) {
            continue;
        }
        if (entries[i].id() != listed_[i].id()) {
            return false;
        }
        changed.push_back(i);
    }
    for (const size_t i : changed) {
        listed_[i] = entries[i];
        refreshIfChanged(entries[i]);
    }
    // Taking an entry in may settle it: the ids are read before.
    const QSet<QString> unsettled = ledger_->unsettled();
    for (const QString& id : unsettled) {
        const auto place = places_.constFind(id);
        if (place != places_.cend() && std::find(changed.begin(), changed.end(), size_t(*place)) == changed.end()) {
            refreshIfChanged(entries[size_t(*place)]);
        }
    }
    if (!placed()) {
        place();
    }
    return true;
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
    if (inOrder_) {
        return true;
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
    inOrder_ = true;
    if (table_->isVisible() && table_->isInUse()) {
        inOrder_ = false;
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
