/*
 * Checks BudgetMonthSummary in four ways: its section totals and balance over hand-built months,
 * the order of entries within a section, sections carried over by reuseSections after each kind of
 * list change, and the category labels, presets and money and date formatters. The carried-over
 * sections are compared by the address of each entry's fields, so the test requires the very same
 * stored entries as a fresh summary, not merely equal values.
 */
#include "features/budget/budget_month_summary.h"

#include "app/budget_core/budget_entry_builder.h"
#include "features/budget/budget_entry_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
    // Taken together, the cases show that expenses are fixed + variable + credit paid + saved +
    // hormiga, and that balance is income minus expenses. In the last case that is 600 + 300 + 150
    // + 50 + 100 = 1200 and 1000 − 1200 = −200. Credit counts only its paid amount, fixed counts
    // only its amount and not its budget, savings count their amount and not savedTotal, and the
    // legacy "expense" type counts only when its category is "hormiga".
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
    // Fixed entries come out in sortOrder 0, 0, 1, 3. The two entries with sortOrder 0 keep their
    // list order, so the sort is stable.
    for (const BudgetEntry& e : s.ofSection("fixed")) {
        ids << e.id();
    }
    EXPECT_EQ(ids, QStringList({"renta-new", "renta-old", "agua", "luz"}));
    EXPECT_TRUE(s.ofSection("savings").empty());
    // The lambda sums sortOrder over the fixed section only, 3 + 0 + 0 + 1 = 4; the income entry
    // is left out.
    EXPECT_DOUBLE_EQ(s.sumSection("fixed", [](const BudgetEntry& e) { return double(e.sortOrder()); }), 4.0);
    // entries() keeps the whole list, including the income entry.
    EXPECT_EQ(s.entries().size(), 5u);
}

TEST(BudgetMonthSummary, SectionsTakenOverFromTheLastListMatchSectionsMadeAnew)
{
    // Each step changes the month's list as a write read back would; the untouched entries keep
    // their data. The sections mended from the last summary must be the ones a new summary of
    // the list makes, entry for entry.
    using List = std::vector<BudgetEntry>;
    // The index of the entry with the given id. When the id is absent this is the list's size.
    const auto at = [](const List& l, const char* id) {
        return size_t(std::find_if(l.begin(), l.end(), [id](const BudgetEntry& e) { return e.id() == id; }) -
                      l.begin());
    };
    // The copy gets a changed title as well, so even an edit that keeps type and sort order yields
    // a new entry that reuse must not confuse with the old one.
    const auto edited = [](const BudgetEntry& e, const QString& type, qint64 sortOrder) {
        BudgetEntry::Fields f = e.fields();
        f.title += QStringLiteral("*");
        f.entryType = type;
        f.sortOrder = sortOrder;
        return BudgetEntry(f);
    };
    struct Step {
        const char* name;
        std::function<void(List&)> change;
    };
    const Step steps[] = {
        {"an edit in place", [&](List& l) { l[at(l, "i2")] = edited(l[at(l, "i2")], "income", 0); }},
        {"an edit that makes the entry the first of its sort order",
         [&](List& l) {
             const BudgetEntry e = edited(l[at(l, "i2")], "income", 0);
             l.erase(l.begin() + qsizetype(at(l, "i2")));
             // The index of i1 is looked up after the erase, so the edited i2 lands just before
             // i1.
             l.insert(l.begin() + qsizetype(at(l, "i1")), e);
         }},
        {"a new entry",
         [&](List& l) {
             l.insert(l.begin() + qsizetype(at(l, "i3")), entry({"income", 4, {}, {}, {}, 0, 1, "i4"}));
         }},
        {"an edit just before another entry of its section",
         [&](List& l) { l[at(l, "i4")] = edited(l[at(l, "i4")], "income", 1); }},
        {"an edit just before an entry of another section",
         [&](List& l) { l[at(l, "s1")] = edited(l[at(l, "s1")], "savings", 0); }},
        {"a deleted entry", [&](List& l) { l.erase(l.begin() + qsizetype(at(l, "b"))); }},
        {"an entry moved to another section",
         [&](List& l) {
             const BudgetEntry e = edited(l[at(l, "v1")], "fixed", 1);
             l.erase(l.begin() + qsizetype(at(l, "v1")));
             // The variable entry moves into the fixed section with sortOrder 1, placed just
             // before "c".
             l.insert(l.begin() + qsizetype(at(l, "c")), e);
         }},
        {"a new sort order in a list not sorted by it",
         [&](List& l) { l[at(l, "c")] = edited(l[at(l, "c")], "fixed", 5); }},
        {"a new entry at the end whose sort order ties",
         [&](List& l) {
             l.push_back(entry({"income", 5, {}, {}, {}, 0, 0, "i5"}));
         }},
        {"the first and the last entries edited",
         [&](List& l) {
             l.front() = edited(l.front(), l.front().entryType(), l.front().sortOrder());
             l.back() = edited(l.back(), l.back().entryType(), 2);
         }},
        {"the first entry of a section",
         [&](List& l) {
             // There was no credit entry before this step, so the credit section goes from empty
             // to one entry.
             l.insert(l.begin() + 2, entry({"credit", 7, {}, {}, {}, 0, 0, "k1"}));
         }},
        {"an entry taken from its section and one added to another",
         [&](List& l) {
             l.erase(l.begin() + qsizetype(at(l, "s1")));
             l.insert(l.begin(), entry({"savings", 8, {}, {}, {}, 0, 0, "s2"}));
         }},
        {"every entry new",
         [&](List& l) {
             for (BudgetEntry& e : l) {
                 e = edited(e, e.entryType(), e.sortOrder());
             }
         }},
    };
    List list = entries({{"fixed", 1, {}, {}, {}, 0, 0, "a"},
                         {"fixed", 2, {}, {}, {}, 0, 1, "b"},
                         {"fixed", 3, {}, {}, {}, 0, 1, "c"},
                         {"income", 4, {}, {}, {}, 0, 0, "i1"},
                         {"income", 5, {}, {}, {}, 0, 0, "i2"},
                         {"income", 6, {}, {}, {}, 0, 2, "i3"},
                         {"savings", 7, {}, {}, {}, 0, 0, "s1"},
                         {"variable", 8, {}, {}, {}, 0, 0, "v1"},
                         {"variable", 9, {}, {}, {}, 0, 3, "v2"}});
    // "credit" is listed even though the first list has no credit entry, so an empty section is
    // compared as well.
    const QString types[] = {"fixed", "income", "savings", "variable", "credit"};
    BudgetMonthSummary last(list);
    for (const QString& type : types) {
        // Every section is asked for once, so that last has each one built before the first step
        // hands them over.
        last.ofSection(type);
    }
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(list);
        BudgetMonthSummary next(list);
        next.reuseSections(last);
        const BudgetMonthSummary anew(list);
        for (const QString& type : types) {
            SCOPED_TRACE(type.toStdString());
            std::vector<const void*> mended;
            for (const BudgetEntry& e : next.ofSection(type)) {
                // The address of the fields, not their value, is collected, so a section still
                // holding the entry from before an edit would not match.
                mended.push_back(&e.fields());
            }
            std::vector<const void*> made;
            for (const BudgetEntry& e : anew.ofSection(type)) {
                made.push_back(&e.fields());
            }
            EXPECT_EQ(mended, made);
        }
        // Each step mends from the summary of the step before, as happens when one write is read
        // back after another.
        last = next;
    }
}

TEST(BudgetEntryKinds, CategoryLabelsAndPresets)
{
    EXPECT_EQ(BudgetVariableCategory::labelFor(QStringLiteral("regalos")), "🎁 Regalos o donaciones");
    EXPECT_EQ(BudgetVariableCategory::labelFor(QStringLiteral("comida_fuera")), "🍽️ Comida fuera");
    // A key with no label is returned as it is, and a missing category gets "Sin categoría".
    EXPECT_EQ(BudgetVariableCategory::labelFor(QStringLiteral("viajes")), "viajes");
    EXPECT_EQ(BudgetVariableCategory::labelFor(std::nullopt), "Sin categoría");
    EXPECT_EQ(BudgetVariableCategory::all()[0].key, BudgetVariableCategory::defaultKey);

    QStringList chips;
    // The chips are expected in the order hormigaPresets() returns them.
    for (const HormigaPreset& p : hormigaPresets()) {
        chips << p.chipText();
    }
    EXPECT_EQ(chips, QStringList({"☕ Café $45", "🍫 Antojo $35", "🚕 Transporte $50", "🛍️ Compra rápida $80",
                                  "🍕 Snack $60", "💅 Cuidado personal $100"}));
}

TEST(BudgetFormatters, MoneyAndDayMonth)
{
    // Money always has two decimals, no thousands separator and the minus sign after "$".
    // 1000000.126 rounds to "1000000.13", and 0.1 + 0.2 prints as "0.30".
    const std::pair<double, const char*> money[] = {
        {0, "$0.00"}, {1234.5, "$1234.50"}, {-12.5, "$-12.50"}, {1000000.126, "$1000000.13"}, {0.1 + 0.2, "$0.30"}};
    for (const auto& [amount, text] : money) {
        EXPECT_EQ(formatMoney(amount), QString::fromUtf8(text));
    }
    EXPECT_EQ(formatDate(std::nullopt), "—");
    // Only day and month are shown, each with two digits; the time of day plays no part.
    EXPECT_EQ(formatDate(QDateTime(QDate(2025, 3, 5), QTime(23, 30))), "05/03");
    EXPECT_EQ(formatDate(QDateTime(QDate(2025, 12, 31), QTime(0, 0))), "31/12");
}

}  // namespace
}  // namespace plenora::test
