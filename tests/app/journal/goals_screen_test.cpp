/*
 * Checks the goals map page: the colour each goal card takes from its title, the category chips
 * with their filter and empty texts, and the add-goal bottom sheet. Goals are stored through
 * GoalRepository::addGoal, the page is opened over the fixture's container, and the cards are
 * polled with waitUntil until the watched list arrives. Tapping a category chip both changes the
 * filter and opens the sheet, so tests close it with closeSheet before going on; sheet() finds the
 * sheet as a child of the window.
 */
#include "features/goals/goals_screen.h"

#include "app/repositories/repository_fixture.h"
#include "core/theme/themed_label.h"
#include "data/repositories/goal_repository.h"
#include "features/goals/goal_colors.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace plenora::test {
namespace {

class GoalsScreenTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(700, 800);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        RepositoryTest::TearDown();
    }

    GoalRepository& repo() { return *container->read(goalRepositoryProvider); }
    void addGoal(const QString& title, std::optional<QString> category)
    {
        // Goals stored here never carry an image URL.
        await(repo().addGoal(title, {.category = category, .imageUrl = std::nullopt}));
    }

    GoalsScreen* open()
    {
        auto* screen = new GoalsScreen(*container, window.get());
        screen->resize(window->size());
        screen->show();
        return screen;
    }

    AddGoalSheet* sheet() { return window->findChild<AddGoalSheet*>(); }
    // A sheet counts as gone once no sheet is a child of the window or once its overlay has
    // finished.
    bool sheetGone()
    {
        return waitUntil([&] { return sheet() == nullptr || platform::ui::ModalOverlay::of(sheet())->isFinished(); });
    }
    // Does nothing when no sheet is open; otherwise it dismisses the overlay and waits until the
    // sheet is removed, so the next sheet() call cannot find the old one.
    void closeSheet()
    {
        if (AddGoalSheet* s = sheet()) {
            platform::ui::ModalOverlay::of(s)->dismiss();
            ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
        }
    }

    // One string per card: the title, followed by " / category" only when the card has a category
    // label.
    static QStringList titles(const GoalsScreen* s)
    {
        QStringList out;
        for (const GoalsScreen::Card& c : s->cards()) {
            out << c.title->text() + (c.category ? " / " + c.category->text() : QString());
        }
        return out;
    }
    // Returns the chip with exactly that label, or null when no chip has it.
    static PastelChip* chip(const GoalsScreen* s, const QString& label)
    {
        for (PastelChip* c : s->chips()) {
            if (c->label() == label) {
                return c;
            }
        }
        return nullptr;
    }
    static QStringList selectedChips(const GoalsScreen* s)
    {
        QStringList out;
        for (PastelChip* c : s->chips()) {
            if (c->isSelected()) {
                out << c->label();
            }
        }
        return out;
    }

    std::unique_ptr<QWidget> window;
};

TEST(GoalColors, HashIsTheStableStringHashAndPicksByMagnitudeModuloFive)
{
    // An empty text hashes to 0.
    EXPECT_EQ(stableTextHash(QString()), 0);
    // The hash steps h = 31·h + character: 97·961 + 98·31 + 99 = 96354 for "abc".
    EXPECT_EQ(stableTextHash(QStringLiteral("abc")), 96354);
    // Long texts wrap around to negative hashes; the magnitude picks the colour.
    const QString longTitle = QStringLiteral("Ahorrar para el viaje a Japón en primavera");
    // The hash wraps in 32 bits; widening to 64 bits before llabs keeps the magnitude of even the
    // lowest 32-bit value.
    const qint32 h = stableTextHash(longTitle);
    EXPECT_EQ(goalColorIndex(longTitle), int(std::llabs(qint64(h)) % 5));
    // 96354 % 5 is 4, so "abc" takes the last of the five colours.
    EXPECT_EQ(goalColorIndex(QStringLiteral("abc")), 96354 % 5);
    EXPECT_EQ(goalCardColor(QStringLiteral("abc")), goalCardColors()[96354 % 5]);
    EXPECT_EQ(goalCardColors()[0], QColor::fromRgba(0xFFF4C2C2));
    EXPECT_EQ(goalCardColors()[4], QColor::fromRgba(0xFFFFF3CD));
}

TEST_F(GoalsScreenTest, FrameChipsAndTheEmptyTextsByFilter)
{
    GoalsScreen* screen = open();
    EXPECT_EQ(screen->scaffold()->title(), QStringLiteral("Mapa de metas"));
    EXPECT_EQ(screen->scaffold()->fallbackPath(), QStringLiteral("/"));
    EXPECT_EQ(screen->addAction()->toolTip(), QStringLiteral("Añadir meta"));
    EXPECT_EQ(screen->fab()->toolTip(), QStringLiteral("Añadir meta"));
    QStringList labels;
    for (PastelChip* c : screen->chips()) {
        labels << c->label();
    }
    EXPECT_EQ(labels, QStringList({"Todas", "Reflexión", "Finanzas", "Salud", "Aprendizaje", "Pasatiempos"}));
    EXPECT_EQ(selectedChips(screen), QStringList({"Todas"}));

    struct Case {
        const char* name;
        std::optional<QString> goalCategory;  // none: no goal at all
        std::optional<QString> filter;
        QString text;
        QString button;
    };
    // Without any goal the text is the same with or without a filter; with goals in another
    // category only, the filter is named.
    const std::vector<Case> cases = {
        {"no goals", std::nullopt, std::nullopt, "Aún no tienes metas registradas.", "Añadir mi primera meta"},
        {"no goals, filtered", std::nullopt, QStringLiteral("Salud"), "Aún no tienes metas registradas.",
         "Añadir mi primera meta"},
        {"other category", QStringLiteral("Finanzas"), QStringLiteral("Salud"), "No hay metas en «Salud».",
         "Añadir meta de Salud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.goalCategory) {
            addGoal(QStringLiteral("Ahorrar"), c.goalCategory);
        }
        // Each case opens a fresh screen over the goals stored so far and deletes it at the end.
        GoalsScreen* s = open();
        if (c.goalCategory) {
            ASSERT_TRUE(waitUntil([&] { return !s->isEmptyShown(); }));
        }
        if (c.filter) {
            // Tapping the chip also opens the sheet, which is closed before the empty texts are
            // read.
            s->tapCategory(*c.filter);
            closeSheet();
        }
        ASSERT_TRUE(s->isEmptyShown());
        EXPECT_TRUE(s->cards().isEmpty());
        EXPECT_EQ(s->emptyText()->text(), c.text);
        EXPECT_EQ(s->emptyButton()->text(), c.button);
        // The button opens the sheet preset to the filter (else "Reflexión").
        s->emptyButton()->click();
        ASSERT_NE(sheet(), nullptr);
        // The sheet's category is the filter, else Reflexión.
        EXPECT_EQ(sheet()->categoryBox()->currentText(), c.filter.value_or(QStringLiteral("Reflexión")));
        closeSheet();
        delete s;
    }
}

TEST_F(GoalsScreenTest, FilterListsExactCategoryAndAGoalWithoutCategoryOnlyUnderTodas)
{
    addGoal(QStringLiteral("Leer 12 libros"), QStringLiteral("Aprendizaje"));
    addGoal(QStringLiteral("Correr 5 km"), QStringLiteral("Salud"));
    addGoal(QStringLiteral("Viajar"), std::nullopt);
    // Lowercase salud is not the Salud chip, so this goal is listed only under Todas.
    addGoal(QStringLiteral("Yoga"), QStringLiteral("salud"));
    GoalsScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 4; }));
    // Cards come in title order; Viajar has no category label.
    EXPECT_EQ(titles(screen), QStringList({"Correr 5 km / Salud", "Leer 12 libros / Aprendizaje", "Viajar", "Yoga / salud"}));
    for (const GoalsScreen::Card& c : screen->cards()) {
        EXPECT_EQ(c.barColor, goalCardColor(c.title->text()));
        // Each card's bar takes its title's colour and a fixed 8×48 size.
        EXPECT_EQ(c.bar->size(), QSize(8, 48));
    }

    screen->tapCategory(QStringLiteral("Salud"));
    EXPECT_EQ(selectedChips(screen), QStringList({"Salud"}));
    EXPECT_EQ(titles(screen), QStringList({"Correr 5 km / Salud"}));
    closeSheet();

    screen->selectAll();
    EXPECT_EQ(selectedChips(screen), QStringList({"Todas"}));
    EXPECT_EQ(screen->cards().size(), 4);
    // Choosing Todas opens no sheet, unlike a category chip.
    EXPECT_EQ(sheet(), nullptr);  // "Todas" opens nothing
}

TEST_F(GoalsScreenTest, ChipTapsToggleTheFilterAndAlwaysOpenTheSheetPresetToTheChip)
{
    GoalsScreen* screen = open();
    screen->tapCategory(QStringLiteral("Finanzas"));
    EXPECT_EQ(screen->state().filter, QStringLiteral("Finanzas"));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->categoryBox()->currentText(), QStringLiteral("Finanzas"));
    closeSheet();

    // Tapping the selected chip clears the filter and still opens the sheet preset to it.
    screen->tapCategory(QStringLiteral("Finanzas"));
    // A second tap on the selected chip clears the filter, and Todas shows as selected again.
    EXPECT_FALSE(screen->state().filter);
    EXPECT_EQ(selectedChips(screen), QStringList({"Todas"}));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->categoryBox()->currentText(), QStringLiteral("Finanzas"));
    closeSheet();

    // The floating button: no filter gives "Reflexión"; with a filter, the filter.
    screen->fab()->click();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->categoryBox()->currentText(), QStringLiteral("Reflexión"));
    closeSheet();
    // Sets the filter to Finanzas again before checking the floating button.
    screen->tapCategory(QStringLiteral("Finanzas"));
    closeSheet();
    screen->fab()->click();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->categoryBox()->currentText(), QStringLiteral("Finanzas"));
    closeSheet();
}

TEST_F(GoalsScreenTest, BlankTitleKeepsTheSheetAndStoresNothingAndASavedGoalClosesIt)
{
    GoalsScreen* screen = open();
    screen->addAction()->click();
    AddGoalSheet* s = sheet();
    ASSERT_NE(s, nullptr);
    // The sheet focuses its title field, though not at once, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return s->titleEdit()->hasFocus(); }));
    EXPECT_EQ(s->titleEdit()->placeholderText(), QStringLiteral("Ej. Correr 5 km, ahorrar para viaje…"));

    s->titleEdit()->setText(QStringLiteral("   "));
    s->saveButton()->click();
    // Lets any pending close run before checking that the sheet stayed open.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet(), s);
    EXPECT_FALSE(platform::ui::ModalOverlay::of(s)->isFinished());
    // A blank title stores nothing.
    EXPECT_TRUE(firstRows(repo().watchGoals()).empty());

    s->titleEdit()->setText(QStringLiteral("  Meditar a diario "));
    s->categoryBox()->setCurrentText(QStringLiteral("Pasatiempos"));
    s->saveButton()->click();
    // A valid title closes the sheet on its own.
    ASSERT_TRUE(sheetGone());
    ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 1; }));
    EXPECT_EQ(titles(screen), QStringList({"Meditar a diario / Pasatiempos"}));
    const std::vector<Goal> stored = firstRows(repo().watchGoals());
    ASSERT_EQ(stored.size(), 1u);
    // The stored title is trimmed, and the category is the one picked in the box.
    EXPECT_EQ(stored[0].title(), QStringLiteral("Meditar a diario"));
    EXPECT_EQ(stored[0].category(), QStringLiteral("Pasatiempos"));
    // The sheet stores no image URL.
    EXPECT_FALSE(stored[0].imageUrl());
}

}  // namespace
}  // namespace plenora::test
