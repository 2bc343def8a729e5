/*
 * Gives a month's budget sections and totals over one shared list of entries. A section is a
 * vector of places (indices into the list) for one entry type; ofSection builds it on first
 * request and caches it in a map that copies of the summary share through a pointer, and
 * BudgetEntryRange reads entries through those places without copying. reuseSections lets a
 * summary of a new list take over an earlier summary's sections, mending only those the differing
 * entries touch. The totals are summed in one pass on first use and cached, and every total and
 * the balance read that cache.
 */
#include "features/budget/budget_month_summary.h"

#include "features/budget/budget_entry_kinds.h"

#include <QSet>

#include <algorithm>

namespace plenora {

BudgetMonthSummary::BudgetMonthSummary(Entries entries)
    : entries_(entries ? std::move(entries) : std::make_shared<const std::vector<BudgetEntry>>())
{
}

BudgetMonthSummary::BudgetMonthSummary(std::vector<BudgetEntry> entries)
    : entries_(std::make_shared<const std::vector<BudgetEntry>>(std::move(entries)))
{
}

std::vector<BudgetEntry> BudgetEntryRange::toVector() const
{
    std::vector<BudgetEntry> out;
    out.reserve(size());
    for (const BudgetEntry& e : *this) {
        out.push_back(e);
    }
    return out;
}

BudgetEntryRange BudgetMonthSummary::ofSection(const QString& entryType) const
{
    const auto found = sections_->find(entryType);
    if (found != sections_->end()) {
        // The range points into the list and places kept alive by this summary's shared pointers.
        return {*entries_, *found->second};
    }
    const std::vector<BudgetEntry>& all = *entries_;
    auto places = std::make_shared<std::vector<int>>();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].entryType() == entryType) {
            places->push_back(int(i));
        }
    }
    const auto bySortOrder = [&all](int a, int b) { return all[size_t(a)].sortOrder() < all[size_t(b)].sortOrder(); };
    // The month's list comes ordered by type and sort order: most often there is nothing to move.
    if (!std::is_sorted(places->begin(), places->end(), bySortOrder)) {
        std::stable_sort(places->begin(), places->end(), bySortOrder);
    }
    // The method is const, yet it can cache because sections_ points to a map that is not const.
    const auto made = sections_->emplace(entryType, std::move(places)).first;
    return {*entries_, *made->second};
}

void BudgetMonthSummary::reuseSections(const BudgetMonthSummary& earlier)
{
    // A copy shares the same map, and an empty map has nothing to hand over.
    if (earlier.sections_ == sections_ || earlier.sections_->empty()) {
        return;
    }
    const std::vector<BudgetEntry>& before = *earlier.entries_;
    const std::vector<BudgetEntry>& now = *entries_;
    // Entries count as the same only when they share one fields object; equal values in separate
    // data count as changed.
    const auto same = [](const BudgetEntry& a, const BudgetEntry& b) { return &a.fields() == &b.fields(); };
    // The entries from first on differ, up to the same last ones of both lists.
    const size_t shorter = std::min(before.size(), now.size());
    size_t first = 0;
    // A common head, then a common tail bounded by shorter - first so the two never overlap.
    // Before 10 entries, now 11 with one inserted at 4: first = 4, sameAtEnd = 6, beforeEnd = 4,
    // nowEnd = 5.
    while (first < shorter && same(before[first], now[first])) {
        ++first;
    }
    size_t sameAtEnd = 0;
    while (sameAtEnd < shorter - first &&
           same(before[before.size() - 1 - sameAtEnd], now[now.size() - 1 - sameAtEnd])) {
        ++sameAtEnd;
    }
    const size_t beforeEnd = before.size() - sameAtEnd;
    const size_t nowEnd = now.size() - sameAtEnd;
    // Past a few dozen entries a section made anew costs no more than one mended.
    constexpr size_t kMostToMend = 64;
    // The changed entries of both lists are counted; in the example 0 + 1 = 1. Past the limit no
    // section is taken over, and each is built again when asked for.
    if ((beforeEnd - first) + (nowEnd - first) > kMostToMend) {
        return;
    }
    QSet<QString> touched;
    for (size_t i = first; i < beforeEnd; ++i) {
        touched.insert(before[i].entryType());
    }
    for (size_t i = first; i < nowEnd; ++i) {
        touched.insert(now[i].entryType());
    }
    // In the example shift is +1.
    const int shift = int(now.size()) - int(before.size());
    for (const auto& [type, section] : *earlier.sections_) {
        // A section this summary has already made is kept.
        if (sections_->contains(type)) {
            continue;
        }
        // With no change in its type and no shift, the earlier vector is shared as it is.
        if (!touched.contains(type) && shift == 0) {
            sections_->emplace(type, section);
            continue;
        }
        auto places = std::make_shared<std::vector<int>>();
        if (!touched.contains(type)) {
            // The same entries; those after the changed ones have moved by the same amount.
            *places = *section;
            for (int& place : *places) {
                // An untouched type has no places in the changed zone, so only places in the tail
                // move; the head keeps its indices.
                if (size_t(place) >= beforeEnd) {
                    place += shift;
                }
            }
            sections_->emplace(type, std::move(places));
            continue;
        }
        // The entries that stay keep their order, sorted by sort order and then by place; the
        // new ones go in where that order puts them.
        places->reserve(section->size() + (nowEnd - first));
        for (const int place : *section) {
            // Places in the changed zone of the old list are dropped; those kept stay sorted,
            // since shifting the tail keeps their order.
            if (size_t(place) < first) {
                places->push_back(place);
            } else if (size_t(place) >= beforeEnd) {
                places->push_back(place + shift);
            }
        }
        for (size_t i = first; i < nowEnd; ++i) {
            const BudgetEntry& entry = now[i];
            if (entry.entryType() != type) {
                continue;
            }
            // The order ofSection's stable sort gives: sort order first, then place in the list.
            const auto comesBefore = [&](int place) {
                const auto order = now[size_t(place)].sortOrder();
                return order < entry.sortOrder() || (order == entry.sortOrder() && place < int(i));
            };
            // Binary search for the first place that does not come before the new entry; the
            // inserted entry then keeps the section sorted for the next one.
            const auto at = std::partition_point(places->begin(), places->end(), comesBefore);
            places->insert(at, int(i));
        }
        sections_->emplace(type, std::move(places));
    }
}

double BudgetMonthSummary::sumSection(const QString& entryType,
                                      const std::function<double(const BudgetEntry&)>& value) const
{
    // Walks the whole list, not a cached section.
    double sum = 0.0;
    for (const BudgetEntry& e : *entries_) {
        if (e.entryType() == entryType) {
            sum += value(e);
        }
    }
    return sum;
}

std::vector<BudgetEntry> BudgetMonthSummary::smallExpenses() const
{
    std::vector<BudgetEntry> out;
    std::copy_if(entries_->begin(), entries_->end(), std::back_inserter(out), BudgetEntryType::isSmallExpense);
    return out;
}

const BudgetMonthSummary::Totals& BudgetMonthSummary::totals() const
{
    if (!totals_) {
        // Each sum in list order from 0.0, as sumSection makes it.
        Totals t;
        for (const BudgetEntry& e : *entries_) {
            const QString& type = e.entryType();
            if (type == BudgetEntryType::income) {
                t.income += e.amount();
            } else if (type == BudgetEntryType::fixed) {
                t.fixed += e.amount();
            } else if (type == BudgetEntryType::variable) {
                t.variable += e.amount();
            } else if (type == BudgetEntryType::credit) {
                // Credit counts its paid amount, not its amount.
                t.creditPaid += e.paidAmount().value_or(0.0);
            } else if (type == BudgetEntryType::savings) {
                t.saved += e.amount();
            }
            if (BudgetEntryType::isSmallExpense(e)) {
                // Entries of type "hormiga" or "expense" match none of the branches above and are
                // counted only here.
                t.hormiga += e.amount();
            }
        }
        totals_ = t;
    }
    return *totals_;
}

double BudgetMonthSummary::totalIncome() const { return totals().income; }
double BudgetMonthSummary::totalFixed() const { return totals().fixed; }
double BudgetMonthSummary::totalVariable() const { return totals().variable; }
double BudgetMonthSummary::totalCreditPaid() const { return totals().creditPaid; }
double BudgetMonthSummary::totalSaved() const { return totals().saved; }
double BudgetMonthSummary::totalHormiga() const { return totals().hormiga; }

double BudgetMonthSummary::totalExpenses() const
{
    // Income 1000, fixed 400, variable 100, credit paid 50, saved 200 and small expenses 80 give
    // 830 in expenses and a balance of 170.
    return totalFixed() + totalVariable() + totalCreditPaid() + totalSaved() + totalHormiga();
}

double BudgetMonthSummary::balance() const { return totalIncome() - totalExpenses(); }

// -12.5 gives "$-12.50"; the sign comes after "$".
QString formatMoney(double amount) { return QStringLiteral("$") + QString::number(amount, 'f', 2); }

QString formatDate(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid()) {
        return QStringLiteral("—");
    }
    // Converted to local time first, so the day shown is the local one.
    return date->toLocalTime().toString(QStringLiteral("dd/MM"));
}

}  // namespace plenora
