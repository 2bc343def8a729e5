/*
 * Builds BudgetEntry values from short aggregates for the budget tests. A test gives only the
 * fields it needs, and every other field takes a fixed value.
 */
#pragma once
// Budget entries for tests of the month's totals: only the values the totals read.

#include "data/app_database.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

namespace plenora::test {

// Fields are given by position in this order, so {"credit", 80, std::nullopt, 300.0} sets type,
// amount, category and budgeted.
struct E {
    QString type;
    double amount = 0;
    std::optional<QString> category = std::nullopt;
    std::optional<double> budgeted = std::nullopt;
    std::optional<double> paid = std::nullopt;
    double savedTotal = 0;
    qint64 sortOrder = 0;
    QString id = {};  // type and amount when empty
};

inline BudgetEntry entry(const E& e)
{
    BudgetEntry::Fields f;
    // Without an explicit id, the id is built from type and amount: {"fixed", 500} becomes
    // "fixed500". Two entries with the same type and amount therefore share an id unless one is
    // given.
    f.id = e.id.isEmpty() ? e.type + QString::number(e.amount) : e.id;
    f.userId = QStringLiteral("u");
    f.title = f.id;
    f.amount = e.amount;
    f.category = e.category;
    f.entryType = e.type;
    f.budgetedAmount = e.budgeted;
    f.paidAmount = e.paid;
    f.savedTotal = e.savedTotal;
    f.sortOrder = e.sortOrder;
    return BudgetEntry(f);
}

inline std::vector<BudgetEntry> entries(std::initializer_list<E> es)
{
    std::vector<BudgetEntry> out;
    for (const E& e : es) {
        out.push_back(entry(e));
    }
    return out;
}

}  // namespace plenora::test
