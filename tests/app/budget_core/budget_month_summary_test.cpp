#include "features/budget/budget_month_summary.h"

#include "app/budget_core/budget_entry_builder.h"
#include "features/budget/budget_entry_kinds.h"

#include <gtest/gtest.h>

namespace plenora::test {
namespace {

TEST(BudgetMonthSummary, TotalsPerSectionAndBalance)
{
    struct Totals {
        double income, fixed, variable, creditPaid, saved, hormiga, expenses, balance;
    };
    struct Case {
        const char* name;
        std::vector<BudgetEntry> entries;
        Totals expected;
    };
    const std::optional<QString> hormiga = QStringLiteral("hormiga");
    const Case cases[] = {
        {"empty month", {}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"credit with only a budgeted amount and an amount",
         entries({{"credit", 80, std::nullopt, 300.0}}),
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"credit paid", entries({{"credit", 80, std::nullopt, 300.0, 120.0}}), {0, 0, 0, 120, 0, 0, 120, -120}},
        {"fixed budgeted but not spent", entries({{"fixed", 0, std::nullopt, 500.0}}), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"legacy small expense counts, other legacy categories do not",
         entries({{"expense", 30, hormiga}, {"expense", 70, QStringLiteral("compras")}, {"expense", 5}}),
         {0, 0, 0, 0, 0, 30, 30, -30}},
        {"hormiga with any category or none",
         entries({{"hormiga", 45}, {"hormiga", 35, QStringLiteral("compras")}}),
         {0, 0, 0, 0, 0, 80, 80, -80}},
        {"savings count their contribution", entries({{"savings", 200, std::nullopt, std::nullopt, std::nullopt, 1000}}),
         {0, 0, 0, 0, 200, 0, 200, -200}},
        {"unknown types count nowhere", entries({{"bonus", 999}, {"income", 10}}), {10, 0, 0, 0, 0, 0, 0, 10}},
        {"balance below zero",
         entries({{"income", 1000}, {"fixed", 600, std::nullopt, 650.0}, {"variable", 300}, {"hormiga", 100},
                {"credit", 0, std::nullopt, std::nullopt, 150.0}, {"savings", 50, std::nullopt, std::nullopt, std::nullopt, 900}}),
         {1000, 600, 300, 150, 50, 100, 1200, -200}},
    };
    for (const Case& c : cases) {
        const BudgetMonthSummary s(c.entries);
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(s.totalIncome(), c.expected.income);
        EXPECT_DOUBLE_EQ(s.totalFixed(), c.expected.fixed);
        EXPECT_DOUBLE_EQ(s.totalVariable(), c.expected.variable);
        EXPECT_DOUBLE_EQ(s.totalCreditPaid(), c.expected.creditPaid);
        EXPECT_DOUBLE_EQ(s.totalSaved(), c.expected.saved);
        EXPECT_DOUBLE_EQ(s.totalHormiga(), c.expected.hormiga);
        EXPECT_DOUBLE_EQ(s.totalExpenses(), c.expected.expenses);
        EXPECT_DOUBLE_EQ(s.balance(), c.expected.balance);
    }
}

TEST(BudgetMonthSummary, SectionsSortBySortOrderAndKeepTheMonthOrderOtherwise)
{
    // The month list comes most recently updated first within a sort order.
    const BudgetMonthSummary s(entries({{"fixed", 1, {}, {}, {}, 0, 3, "luz"},
                                      {"fixed", 2, {}, {}, {}, 0, 0, "renta-new"},
                                      {"income", 9, {}, {}, {}, 0, 0, "salario"},
                                      {"fixed", 3, {}, {}, {}, 0, 0, "renta-old"},
                                      {"fixed", 4, {}, {}, {}, 0, 1, "agua"}}));
    QStringList ids;
    for (const BudgetEntry& e : s.ofSection("fixed")) {
        ids << e.id();
    }
    EXPECT_EQ(ids, QStringList({"renta-new", "renta-old", "agua", "luz"}));
    EXPECT_TRUE(s.ofSection("savings").empty());
    EXPECT_DOUBLE_EQ(s.sumSection("fixed", [](const BudgetEntry& e) { return double(e.sortOrder()); }), 4.0);
    EXPECT_EQ(s.entries().size(), 5u);
}

TEST(BudgetEntryKinds, CategoryLabelsAndPresets)
{
    EXPECT_EQ(BudgetVariableCategory::labelFor(QStringLiteral("regalos")), "🎁 Regalos o donaciones");
    EXPECT_EQ(BudgetVariableCategory::labelFor(QStringLiteral("comida_fuera")), "🍽️ Comida fuera");
    EXPECT_EQ(BudgetVariableCategory::labelFor(QStringLiteral("viajes")), "viajes");
    EXPECT_EQ(BudgetVariableCategory::labelFor(std::nullopt), "Sin categoría");
    EXPECT_EQ(BudgetVariableCategory::all()[0].key, BudgetVariableCategory::defaultKey);

    QStringList chips;
    for (const HormigaPreset& p : hormigaPresets()) {
        chips << p.chipText();
    }
    EXPECT_EQ(chips, QStringList({"☕ Café $45", "🍫 Antojo $35", "🚕 Transporte $50", "🛍️ Compra rápida $80",
                                  "🍕 Snack $60", "💅 Cuidado personal $100"}));
}

TEST(BudgetFormatters, MoneyAndDayMonth)
{
    const std::pair<double, const char*> money[] = {
        {0, "$0.00"}, {1234.5, "$1234.50"}, {-12.5, "$-12.50"}, {1000000.126, "$1000000.13"}, {0.1 + 0.2, "$0.30"}};
    for (const auto& [amount, text] : money) {
        EXPECT_EQ(formatMoney(amount), QString::fromUtf8(text));
    }
    EXPECT_EQ(formatDate(std::nullopt), "—");
    EXPECT_EQ(formatDate(QDateTime(QDate(2025, 3, 5), QTime(23, 30))), "05/03");
    EXPECT_EQ(formatDate(QDateTime(QDate(2025, 12, 31), QTime(0, 0))), "31/12");
}

}  // namespace
}  // namespace plenora::test
