/*
 * Tests the ant-expense screen inside a repository fixture. Each test opens the screen as a child
 * of a fixed-size window and presses its chips or its "Otro" dialog. Each press adds an entry
 * through BudgetRepository to the selected month. The tests then check two things: the widget's
 * lines, total and empty state, and the rows read back from the repository on their own. Because
 * adds and month switches arrive asynchronously, every check after an action waits with waitUntil
 * before comparing.
 */
#include "features/wellness/gastos_hormiga_screen.h"

#include "app/repositories/repository_fixture.h"
#include "core/providers/date_providers.h"
#include "core/theme/themed_label.h"
#include "data/repositories/budget_repository.h"
#include "features/budget/budget_entry_kinds.h"
#include "shared/widgets/action_chip.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace plenora::test {
namespace {

// The window is the Qt parent of every screen a test opens, so destroying it also destroys those
// screens.
class GastosHormigaScreenTest : public RepositoryTest {
protected:
    // Months are zero-based here: 5 is June, and a later test uses 0 for January.
    static constexpr int kJune = 5;  // the month of the frozen clock, selected at start

    void SetUp() override
    {
        RepositoryTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
        window->show();
    }
    void TearDown() override
    {
        // The window, and with it every screen that holds a reference to the container, goes
        // before the base fixture tears down.
        window.reset();
        RepositoryTest::TearDown();
    }

    BudgetRepository& repo() { return *container->read(budgetRepositoryProvider); }
    // Reads a month's rows straight from the repository, apart from the screen, so stored data and
    // displayed data are checked separately.
    std::vector<BudgetEntry> entries(int month) { return firstRows(repo().watchMonth(month)); }

    GastosHormigaScreen* open()
    {
        // Parented to the window, so tests never delete the screen themselves.
        auto* screen = new GastosHormigaScreen(*container, window.get());
        screen->resize(window->size());
        screen->show();
        return screen;
    }

    // Joins the ant marker, title and amount with spaces so a whole line compares as one string,
    // e.g. "🐜 🍕 Snack -$60".
    static QStringList shown(const GastosHormigaScreen* s)
    {
        QStringList out;
        for (const GastosHormigaScreen::Line& l : s->lines()) {
            out << l.ant->text() + " " + l.title->text() + " " + l.amount->text();
        }
        return out;
    }

    // The match is on the exact chip text, emoji and price included; on a miss it records a
    // non-fatal failure and returns nullptr.
    ActionChip* chip(const GastosHormigaScreen* s, const QString& text)
    {
        for (ActionChip* c : s->chips()) {
            if (c->text() == text) {
                return c;
            }
        }
        ADD_FAILURE() << "no chip " << text.toStdString();
        return nullptr;
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(GastosHormigaScreenTest, SnackChipAddsAHormigaEntryOf60WithoutDateAndListsIt)
{
    GastosHormigaScreen* screen = open();
    EXPECT_EQ(screen->scaffold()->title(), QStringLiteral("Gastos hormiga"));
    EXPECT_EQ(screen->scaffold()->fallbackPath(), QStringLiteral("/"));
    QStringList chipTexts;
    for (ActionChip* c : screen->chips()) {
        chipTexts << c->text();
    }
    // The six preset chips come in this fixed order, with "Otro" always last.
    EXPECT_EQ(chipTexts, QStringList({"☕ Café $45", "🍫 Antojo $35", "🚕 Transporte $50", "🛍️ Compra rápida $80",
                                      "🍕 Snack $60", "💅 Cuidado personal $100", "Otro"}));
    EXPECT_EQ(screen->chips().last()->iconName(), QStringLiteral("add"));

    chip(screen, QStringLiteral("🍕 Snack $60"))->click();
    // The add is asynchronous; the line appears only once the repository's month stream emits
    // again.
    ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == 1; }));
    EXPECT_EQ(shown(screen), QStringList({"🐜 🍕 Snack -$60"}));
    EXPECT_EQ(screen->totalLabel()->text(), QStringLiteral("$60"));
    EXPECT_FALSE(screen->isEmptyShown());
    platform::ui::SnackBar* bar = platform::ui::SnackBar::of(window.get());
    // The list moves with the insert; the snack bar follows once the whole add has ended.
    ASSERT_TRUE(waitUntil([&] { return bar->currentText() == QStringLiteral("🍕 Snack · $60"); }));
    EXPECT_EQ(bar->currentDuration(), std::chrono::milliseconds(4000));

    // The chip stores its preset as type "hormiga" in the selected month, with no date and no
    // category.
    const std::vector<BudgetEntry> stored = entries(kJune);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title(), QStringLiteral("🍕 Snack"));
    EXPECT_EQ(stored[0].amount(), 60.0);
    EXPECT_EQ(stored[0].entryType(), QStringLiteral("hormiga"));
    EXPECT_FALSE(stored[0].entryDate());
    EXPECT_FALSE(stored[0].category());

    // Another user's month has none of them.
    signIn(QStringLiteral("cloud-user-2"));
    // Switching user changes the watched data, so the same screen empties and its total drops to
    // "$0".
    ASSERT_TRUE(waitUntil([&] { return screen->lines().isEmpty(); }));
    EXPECT_TRUE(screen->isEmptyShown());
    EXPECT_EQ(screen->totalLabel()->text(), QStringLiteral("$0"));
}

// Entries count as ant expenses in two forms: type hormiga, or a legacy expense whose category is
// "hormiga". Other legacy categories and variable entries are left out, as are other months.
TEST_F(GastosHormigaScreenTest, ListsAndCountsBothFormsOnlyAndFollowsTheSelectedMonth)
{
    const int july = kJune + 1;
    await(repo().addEntry(35.7, BudgetEntryType::hormiga, july, QStringLiteral("Helado")));
    await(repo().addEntry(20, BudgetEntryType::legacyExpense, july, QStringLiteral("Chicle"),
                          {.category = QStringLiteral("hormiga")}));
    await(repo().addEntry(100, BudgetEntryType::legacyExpense, july, QStringLiteral("Zapatos"),
                          {.category = QStringLiteral("compras")}));
    await(repo().addEntry(50, BudgetEntryType::variable, july, QStringLiteral("Cena"),
                          {.category = QStringLiteral("comida_fuera")}));
    await(repo().addEntry(12.5, BudgetEntryType::hormiga, kJune + 2, QStringLiteral("Otro mes")));

    GastosHormigaScreen* screen = open();
    // The screen starts on the frozen clock's month, and all seeded rows lie in later months.
    EXPECT_EQ(screen->shownMonth(), kJune);
    EXPECT_TRUE(screen->lines().isEmpty());
    EXPECT_TRUE(screen->isEmptyShown());
    EXPECT_EQ(screen->emptyText()->text(), QStringLiteral("Sin gastos hormiga este mes — ¡genial!"));
    EXPECT_EQ(screen->totalLabel()->text(), QStringLiteral("$0"));

    container->notifier(selectedMonthProvider).set(july);
    // The month's order: by entry type ("expense" before "hormiga"); cents rounded away here.
    ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == 2; }));
    // Each line rounds on its own (35.7 → $36), while the total rounds the sum: 35.7 + 20 = 55.7 →
    // $56.
    EXPECT_EQ(shown(screen), QStringList({"🐜 Chicle -$20", "🐜 Helado -$36"}));
    EXPECT_EQ(screen->totalLabel()->text(), QStringLiteral("$56"));
    EXPECT_FALSE(screen->isEmptyShown());

    container->notifier(selectedMonthProvider).set(kJune + 2);
    ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == 1; }));
    EXPECT_EQ(shown(screen), QStringList({"🐜 Otro mes -$13"}));  // 12.5 rounds up
    EXPECT_EQ(screen->totalLabel()->text(), QStringLiteral("$13"));

    // A chip adds to the month selected when it is pressed.
    chip(screen, QStringLiteral("☕ Café $45"))->click();
    ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == 2; }));
    // 12.5 + 45 = 57.5, which rounds to $58.
    EXPECT_EQ(screen->totalLabel()->text(), QStringLiteral("$58"));  // 57.5
    // The Café entry went to kJune + 2, the month shown when the chip was pressed, not to the
    // clock's month.
    EXPECT_EQ(entries(kJune + 2).size(), 2u);
    EXPECT_TRUE(entries(kJune).empty());

    container->notifier(selectedMonthProvider).set(kJune);
    ASSERT_TRUE(waitUntil([&] { return screen->lines().isEmpty(); }));
    EXPECT_TRUE(screen->isEmptyShown());
    EXPECT_EQ(screen->totalLabel()->text(), QStringLiteral("$0"));
}

// The cases run in order on one screen, so stored counts build up. "12,5" with a comma is not
// saved, Cancel saves nothing, and the last case saves the trimmed title "Helado".
TEST_F(GastosHormigaScreenTest, OtherChipAsksForAnExpenseAndAddsOnlyAValidOne)
{
    struct Case {
        const char* title;
        const char* amount;
        const char* button;
        bool stored;
    };
    const Case cases[] = {
        {"Pan", "12,5", "Guardar", false},
        {" Helado ", "25", "Cancelar", false},
        {" Helado ", "25", "Guardar", true},
    };
    GastosHormigaScreen* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / " + c.amount + " / " + c.button);
        screen->chips().last()->click();  // "Otro"
        // The dialog opens asynchronously as a child of the window, so the test waits for it
        // before typing.
        ASSERT_TRUE(waitUntil([&] { return window->findChild<platform::ui::Dialog*>() != nullptr; }));
        auto* dialog = window->findChild<platform::ui::Dialog*>();
        const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 2);
        EXPECT_EQ(fields[0]->placeholderText(), QStringLiteral("¿En qué gastaste?"));
        EXPECT_EQ(fields[1]->placeholderText(), QStringLiteral("Monto $"));
        QTest::keyClicks(fields[0], QString::fromUtf8(c.title));
        QTest::keyClicks(fields[1], QString::fromUtf8(c.amount));
        // Clicks whichever action button has the case's text; the other button is left alone.
        for (QPushButton* b : dialog->actionButtons()) {
            if (b->text() == QString::fromUtf8(c.button)) {
                b->click();
            }
        }
        // In all three cases the dialog closes, including a Save whose amount is rejected.
        ASSERT_TRUE(waitUntil([&] { return window->findChild<platform::ui::Dialog*>() == nullptr; }));
        if (c.stored) {
            ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == 1; }));
        }
        const std::vector<BudgetEntry> stored = entries(kJune);
        // Checked after the close, so an add that was wrongly accepted would show up as an extra
        // row.
        ASSERT_EQ(stored.size(), c.stored ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(stored[0].title(), QStringLiteral("Helado"));
            EXPECT_EQ(stored[0].amount(), 25.0);
            EXPECT_EQ(stored[0].entryType(), QStringLiteral("hormiga"));
            EXPECT_TRUE(waitUntil([&] {
                return platform::ui::SnackBar::of(window.get())->currentText() == QStringLiteral("Helado · $25");
            }));
        }
    }
}

}  // namespace
}  // namespace plenora::test
