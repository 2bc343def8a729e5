// The month summary of a budget month with 2,000 entries of every kind: the summary made anew
// (as on every rebuild of the budget tabs), every total and every section.
//
//   budget_summary_bench
#include "features/budget/budget_entry_kinds.h"
#include "features/budget/budget_month_summary.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace plenora;

// Builds one month of 2,000 entries shared by every iteration, so only the summary's own work is
// timed.
std::shared_ptr<const std::vector<BudgetEntry>> month()
{
    const QString types[] = {BudgetEntryType::income,  BudgetEntryType::fixed,   BudgetEntryType::variable,
                             BudgetEntryType::credit,  BudgetEntryType::savings, BudgetEntryType::hormiga,
                             BudgetEntryType::legacyExpense};
    auto out = std::make_shared<std::vector<BudgetEntry>>();
    for (int i = 0; i < 2000; ++i) {
        BudgetEntry::Fields f;
        f.id = QStringLiteral("e%1").arg(i);
        f.userId = QStringLiteral("u");
        f.title = f.id;
        // Amounts run from 10 (i = 0) to 106 (i = 96) and repeat every 97 entries.
        f.amount = 10.0 + i % 97;
        // Cycling the seven kinds over 2,000 entries gives 286 each to the first five and 285 each
        // to hormiga and legacyExpense.
        f.entryType = types[i % 7];
        // Odd i carries the category, so 1,000 entries have it and 1,000 do not.
        f.category = i % 2 ? std::optional<QString>(QStringLiteral("hormiga")) : std::nullopt;
        // Only multiples of three lack a paid amount: 667 without, 1,333 with 5.0.
        f.paidAmount = i % 3 ? std::optional<double>(5.0) : std::nullopt;
        f.sortOrder = i % 8;
        out->push_back(BudgetEntry(f));
    }
    return out;
}

void BM_MonthSummary(benchmark::State& state)
{
    const auto entries = month();
    for (auto _ : state) {
        // Made inside the loop so each iteration pays the full construction over the same shared
        // list.
        const BudgetMonthSummary s(entries);
        double sum = s.totalIncome() + s.totalExpenses() + s.balance();
        for (const QString& t : {BudgetEntryType::income, BudgetEntryType::fixed, BudgetEntryType::variable,
                                 BudgetEntryType::credit, BudgetEntryType::savings}) {
            sum += double(s.ofSection(t).size());
        }
        sum += double(s.smallExpenses().size());
        // Feeding every result into one sum kept alive stops the compiler dropping any of the
        // calls.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MonthSummary)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
