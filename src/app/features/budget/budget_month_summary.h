#pragma once

#include "data/app_database.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace plenora {

// Entries of a list, in place: all of it, or those at the given places, in their order. It
// refers to the list and the places and copies nothing.
class BudgetEntryRange {
public:
    BudgetEntryRange(const std::vector<BudgetEntry>& entries) : all_(&entries) {}  // NOLINT: a whole list
    BudgetEntryRange(const std::vector<BudgetEntry>& all, const std::vector<int>& places) : all_(&all), places_(&places)
    {
    }

    size_t size() const { return places_ ? places_->size() : all_->size(); }
    bool empty() const { return size() == 0; }
    const BudgetEntry& operator[](size_t i) const { return entryAt(all_, places_, i); }
    std::vector<BudgetEntry> toVector() const;

    class Iterator {
    public:
        Iterator(const std::vector<BudgetEntry>* all, const std::vector<int>* places, size_t at)
            : all_(all), places_(places), at_(at)
        {
        }
        const BudgetEntry& operator*() const { return entryAt(all_, places_, at_); }
        const BudgetEntry* operator->() const { return &**this; }
        Iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        const std::vector<BudgetEntry>* all_;
        const std::vector<int>* places_;
        size_t at_;
    };
    Iterator begin() const { return {all_, places_, 0}; }
    Iterator end() const { return {all_, places_, size()}; }

private:
    // The i-th entry of the range: of all, or at the i-th of the places.
    static const BudgetEntry& entryAt(const std::vector<BudgetEntry>* all, const std::vector<int>* places, size_t i)
    {
        return places ? (*all)[size_t((*places)[i])] : (*all)[i];
    }

    const std::vector<BudgetEntry>* all_;
    const std::vector<int>* places_ = nullptr;
};

// The sections and totals of one month's budget entries. It shares the month's list as the live
// list delivered it (all types mixed) and copies nothing; the totals are worked out together, in
// one pass over the list, when the first of them is asked for, and kept. A section is made when
// it is first asked for and kept with the summary and its copies.
class BudgetMonthSummary {
public:
    using Entries = std::shared_ptr<const std::vector<BudgetEntry>>;

    explicit BudgetMonthSummary(Entries entries);
    explicit BudgetMonthSummary(std::vector<BudgetEntry> entries);

    const std::vector<BudgetEntry>& entries() const { return *entries_; }

    // The entries of one type by ascending sort order; equal sort orders keep the month's order.
    // The range lives as long as this summary or a copy of it.
    BudgetEntryRange ofSection(const QString& entryType) const;
    // Takes over the sections an earlier summary has made, mended for the entries that are not
    // the same between the two lists (an entry is the same when it shares its data). A list
    // that differs from the earlier one in a few entries then costs as much as those entries and
    // the sections they are in, not the whole month.
    void reuseSections(const BudgetMonthSummary& earlier);
    // The sum of a value over the entries of one type, from 0.0 in list order.
    double sumSection(const QString& entryType, const std::function<double(const BudgetEntry&)>& value) const;
    // The small expenses of both forms, in the month's order.
    std::vector<BudgetEntry> smallExpenses() const;

    double totalIncome() const;
    double totalFixed() const;         // real amounts; budgeted amounts do not count
    double totalVariable() const;
    double totalCreditPaid() const;    // paid amounts, an empty one counting 0
    double totalSaved() const;         // the month's contributions
    double totalHormiga() const;       // both forms of small expenses
    double totalExpenses() const;      // fixed + variable + credit paid + saved + small expenses
    double balance() const;            // income − expenses

private:
    struct Totals {
        double income = 0.0;
        double fixed = 0.0;
        double variable = 0.0;
        double creditPaid = 0.0;
        double saved = 0.0;
        double hormiga = 0.0;
    };
    const Totals& totals() const;

    // The places in the month's list of a section's entries, in the section's order.
    using Sections = std::unordered_map<QString, std::shared_ptr<const std::vector<int>>>;

    Entries entries_;
    mutable std::optional<Totals> totals_;
    std::shared_ptr<Sections> sections_ = std::make_shared<Sections>();
};

// "$" and the amount with two decimals, a point and no grouping ($1234.50, $-12.50).
QString formatMoney(double amount);
// The day and month as "dd/MM"; "—" without a date.
QString formatDate(const std::optional<QDateTime>& date);

}  // namespace plenora
