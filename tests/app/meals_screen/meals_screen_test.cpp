/*
 * Tests the meals page end to end: searching a fake recipe service, the messages and suggestion
 * chips after a failed search, the weekly plan grid and its edit dialog writing meal plan rows,
 * the recipe detail sheet, keyboard use, going back through the router, and adds that overlap.
 * MealsScreenTest gives each test a cache folder and a shown 900×1400 window. Its helpers find the
 * open dialog and its buttons, read the snack bar, and read or insert meal plan rows straight in
 * the database. Answers arrive asynchronously, so the tests poll with waitUntil or await tasks
 * before checking widgets and rows.
 */
#include "features/meals/meals_screen.h"

#include "app/meals_services/fake_recipe_services.h"
#include "app/repositories/repository_fixture.h"
#include "core/theme/themed_label.h"
#include "features/meals/meal_api_service.h"
#include "features/meals/meal_plan_grid.h"
#include "features/meals/meal_recommendations.h"
#include "features/meals/meal_suggestion_card.h"
#include "features/recommendations/user_learning_service.h"
#include "platform/store/preference_store.h"
#include "platform/system/folders.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/cached_network_image.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "support/resetting_server.h"
#include "support/settle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace plenora::test {
namespace {

using platform::PreferenceStore;

// Keeps the chips' order, so comparisons check the order as well as the words.
QStringList chipTexts(const QList<ActionChip*>& chips)
{
    QStringList out;
    for (ActionChip* c : chips) {
        out << c->text();
    }
    return out;
}

class MealsScreenTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // Each test's cache, including downloaded images, lives under its own test folder.
        platform::Folders::setCacheForTesting(dir.file(QStringLiteral("cache")));
        window = std::make_unique<QWidget>();
        window->resize(900, 1400);
        window->show();
    }
    void TearDown() override
    {
        // The day's run goes on after the page; let it end before its server goes.
        waitUntil([&] { return !container->read(dailyMealsByTypeProvider).isLoading(); });
        window.reset();
        RepositoryTest::TearDown();
    }

    // The screen is a child of the window, so window.reset() in TearDown deletes it, and tests
    // never delete it themselves except on purpose.
    MealsScreen* open()
    {
        auto* screen = new MealsScreen(*container, window.get());
        screen->resize(window->size());
        screen->show();
        return screen;
    }

    // The dialog that is open (not one still fading out after its answer).
    platform::ui::Dialog* dialog()
    {
        for (platform::ui::Dialog* d : window->findChildren<platform::ui::Dialog*>()) {
            if (!d->isFinished()) {
                return d;
            }
        }
        return nullptr;
    }
    // Waits for an open dialog, then matches the button text exactly. If no button matches, it
    // records a failure and returns null.
    QPushButton* dialogButton(const QString& text)
    {
        platform::ui::Dialog* d = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (d = dialog()) != nullptr; }));
        if (!d) {
            return nullptr;
        }
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    // Calls dialog() without a null check, so a dialog must be open. Callers wait for one through
    // dialogButton first. Returns an empty string if no title label is found.
    QString dialogTitle()
    {
        for (QLabel* l : dialog()->findChildren<QLabel*>()) {
            if (l->objectName() == "plenoraDialogTitle") {
                return l->text();
            }
        }
        return {};
    }
    QString snack() { return platform::ui::SnackBar::of(window.get())->currentText(); }

    // Reads every meal plan row for every user. Tests index the result in insertion order, so row
    // 0 is the first one inserted.
    std::vector<MealPlan> rows()
    {
        const auto& t = db().mealPlans();
        return await(db().select(t).get());
    }

    // Inserts straight into the database as a "synced" row with the current time, bypassing the
    // screen. The note stays unset unless one is given.
    void insertRow(const QString& id, const QString& user, int day, const QString& type, const QString& recipe,
                   std::optional<QString> note = std::nullopt)
    {
        await(db().insert(db().mealPlans(),
                          MealPlansCompanion::insert(id, user, platform::Clock::now(), "synced", 0, day, type,
                                                     {.recipe = std::optional<QString>(recipe), .note = note})));
    }

    // Every suggestion gets id "1" and a translated name of "ES " plus the name, so the stored
    // text shows whether the translation was used.
    static MealSuggestion recipe(const QString& name, QStringList ingredients)
    {
        MealSuggestion m;
        m.id = "1";
        m.name = name;
        m.translatedName = "ES " + name;
        m.ingredients = std::move(ingredients);
        return m;
    }

    FakeRecipeServices fake;
    std::unique_ptr<QWidget> window;
};

TEST_F(MealsScreenTest, ABlankSearchSendsNothingAndAFoundSearchListsRecipesAndRecordsTheTerm)
{
    MealsScreen* screen = open();
    EXPECT_EQ(screen->scaffold()->title(), "Comidas");
    EXPECT_EQ(screen->scaffold()->fallbackPath(), "/");
    EXPECT_EQ(screen->searchField()->placeholderText(), "Ej. pollo, arroz, chile morrón…");
    // Nothing in the categories: the day's run ends with no suggestions.
    ASSERT_TRUE(waitUntil([&] { return container->read(dailyMealsByTypeProvider).hasValue(); }));
    EXPECT_TRUE(screen->dailyCards().isEmpty());
    fake.db.clearRequests();

    // Blank text sent both by the button and by Return: trimmed to nothing, it sends no request,
    // leaves no result and does not start a search.
    screen->searchField()->setText("   ");
    screen->searchButton()->click();
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    settle(db());
    EXPECT_EQ(fake.db.requestCount(), 0);
    EXPECT_FALSE(screen->lastResult());
    EXPECT_FALSE(screen->isSearching());

    const QStringList chicken = {"52", "53"};
    for (const QString& id : chicken) {
        fake.addRecipe(recipeJson(id, "Chicken " + id));
    }
    // The fake answers the ingredient filter for chicken, which the trimmed term " Pollo " must
    // reach.
    fake.listFor("/filter.php?i=chicken", chicken);
    // The 100 ms lookup delay keeps the search running long enough to see isSearching() and the
    // disabled button.
    fake.setLookupDelay(std::chrono::milliseconds(100));
    screen->searchField()->setText(" Pollo ");
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    EXPECT_TRUE(screen->isSearching());
    EXPECT_FALSE(screen->searchButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !screen->isSearching(); }));
    ASSERT_EQ(screen->resultCards().size(), 2);
    EXPECT_EQ(screen->resultCards()[0]->nameLabel()->text(), "ES Chicken 52");
    EXPECT_EQ(screen->resultCards()[0]->labelsLine()->text(), "Pollo · India");
    EXPECT_EQ(screen->resultCards()[0]->addChip()->text(), "+Almuerzo");
    EXPECT_TRUE(screen->searchButton()->isEnabled());
    // The echo shows once the field no longer holds what was searched.
    ASSERT_TRUE(screen->echoLine());
    EXPECT_EQ(screen->echoLine()->text(), "Mostrando resultados para \"Pollo\"");
    EXPECT_TRUE(screen->echoLine()->isHidden());
    screen->searchField()->setText("arroz");
    EXPECT_FALSE(screen->echoLine()->isHidden());

    // Recording the term happens after the results arrive, so the test waits for it. It is stored
    // in lower case.
    ASSERT_TRUE(waitUntil([&] { return !await(container->read(userLearningServiceProvider)->topMealTags()).isEmpty(); }));
    EXPECT_EQ(await(container->read(userLearningServiceProvider)->topMealTags()), QStringList({"pollo"}));
}

TEST_F(MealsScreenTest, AFailedSearchOffersTheNearDictionaryWordsAndAChipSearchesAgain)
{
    // The recipe URL refuses connections before the page opens, so the daily run fails and shows
    // the four placeholders.
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, FakeHttpServer::refusingUrl("/api/json/v1/1").toString());
    MealsScreen* screen = open();
    // No connection: the day's suggestions are the placeholders.
    ASSERT_TRUE(waitUntil([&] { return screen->dailyCards().size() == 4; }));
    EXPECT_EQ(screen->dailyCards()[0]->nameLabel()->text(), "Planifica tu Desayuno");
    EXPECT_EQ(screen->dailyCards()[3]->addChip()->text(), "+Snack");

    // The search never reached the database (no connection; a connection reset once the
    // request was sent): the card says so, and only that.
    ResettingServer resetting;
    // Two ways of failing: a refused connection, and a server that resets the connection after
    // receiving the request.
    const QUrl unreachable[] = {FakeHttpServer::refusingUrl("/api/json/v1/1"), resetting.url("/api/json/v1/1")};
    for (const QUrl& url : unreachable) {
        SCOPED_TRACE(url.toString().toStdString());
        ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, url.toString());
        screen->searchField()->setText("polo");
        screen->searchButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !screen->isSearching(); }));
        // A connection problem shows only the problem line. The not-found text stays null, and no
        // visible label may claim that nothing was found.
        EXPECT_FALSE(screen->notFoundText());
        ASSERT_TRUE(screen->searchProblem());
        EXPECT_EQ(screen->searchProblem()->text(),
                  "No se pudo consultar el recetario. Revisa tu conexión e inténtalo de nuevo.");
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            EXPECT_FALSE(label->isVisible() && label->text().contains(QStringLiteral("No encontramos recetas")));
        }
        // The chips are nearby dictionary words for the misspelt "polo", in this order.
        EXPECT_EQ(chipTexts(screen->suggestionChips()), QStringList({"pollo", "col", "coco"}));
        EXPECT_TRUE(screen->resultCards().isEmpty());
    }
    // Proves the reset case actually sent a request, so it tested a failure after the request
    // left.
    EXPECT_GT(resetting.requestCount(), 0);
    // A failed search records nothing.
    EXPECT_TRUE(await(container->read(userLearningServiceProvider)->topMealTags()).isEmpty());

    // With the fake back in place, a chip both fills the field and runs the search.
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, fake.db.url(FakeRecipeServices::kBase).toString());
    fake.addRecipe(recipeJson("52", "Chicken curry"));
    fake.listFor("/filter.php?i=chicken", {"52"});
    screen->suggestionChips()[0]->click();
    EXPECT_EQ(screen->searchField()->text(), "pollo");
    ASSERT_TRUE(waitUntil([&] { return screen->resultCards().size() == 1; }));
    EXPECT_EQ(screen->resultCards()[0]->suggestion().translatedName, "ES Chicken curry");

    // The database answered with nothing: no connection line.
    screen->searchField()->setText("pescado");
    screen->searchButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->notFoundText() != nullptr && !screen->isSearching(); }));
    EXPECT_EQ(screen->notFoundText()->text(), "No encontramos recetas con \"pescado\".");
    EXPECT_FALSE(screen->searchProblem());

    // The recommendation chips were read once at the start: the defaults.
    EXPECT_EQ(screen->recommendations()->terms(), QStringList({"ensalada", "pollo", "pasta", "sopa", "pescado"}));
    EXPECT_FALSE(screen->recommendations()->isHidden());
}

TEST_F(MealsScreenTest, AddingTheSnackPlaceholderToMondayStoresItAndTheGridFollowsEditsAndClears)
{
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, FakeHttpServer::refusingUrl("/api/json/v1/1").toString());
    // This row belongs to another user and sits in Monday's snack cell, which must still show as
    // empty.
    insertRow("other", "cloud-user-2", 0, "Snack", "Ajeno");
    MealsScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->dailyCards().size() == 4; }));
    MealPlanCell* mondaySnack = screen->planGrid()->cell(0, "Snack");
    EXPECT_EQ(mondaySnack->shownText(), "Toca para planificar");  // another user's row is not shown
    EXPECT_TRUE(mondaySnack->clearButton()->isHidden());

    // Card 3 is the snack placeholder, and its add chip opens the day picker.
    MealSuggestionCard* snackCard = screen->dailyCards()[3];
    snackCard->addChip()->click();
    ASSERT_TRUE(dialogButton("Lun"));
    EXPECT_EQ(dialogTitle(), "Añadir a Snack");
    dialogButton("Lun")->click();
    // The snack bar reads as recipe, arrow, then full day name and meal type.
    ASSERT_TRUE(waitUntil([&] { return snack() == "Planifica tu Snack → Lunes Snack"; }));
    ASSERT_TRUE(waitUntil([&] { return mondaySnack->shownText() == "Planifica tu Snack"; }));
    EXPECT_FALSE(mondaySnack->clearButton()->isHidden());

    std::vector<MealPlan> stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    const MealPlan row = stored[1];  // a copy: `stored` is read again below
    EXPECT_EQ(row.userId(), kGuest);
    EXPECT_EQ(row.dayIndex(), 0);
    EXPECT_EQ(row.weekIndex(), 0);
    EXPECT_EQ(row.mealType(), "Snack");
    EXPECT_EQ(row.recipe(), "Planifica tu Snack");
    EXPECT_EQ(row.note(), "");
    EXPECT_EQ(row.syncStatus(), "pending");
    EXPECT_TRUE(queued().empty());  // the plan is not synced

    // Editing keeps the id and the note; the dialog starts with the recipe.
    await(db().update(db().mealPlans(), MealPlansCompanion{.note = std::optional<QString>("2 eggs")},
                      db().mealPlans().id().equals(row.id())));
    QTest::mouseClick(mondaySnack, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(dialogButton("Guardar"));
    // The dialog title is the meal type and the day's letter, L for Monday.
    EXPECT_EQ(dialogTitle(), "Snack · L");
    auto* edit = dialog()->findChild<QPlainTextEdit*>();
    EXPECT_EQ(edit->toPlainText(), "Planifica tu Snack");
    EXPECT_EQ(edit->placeholderText(), "Receta o nota");
    edit->setPlainText("Fruta con yogur");
    dialogButton("Guardar")->click();
    ASSERT_TRUE(waitUntil([&] { return mondaySnack->shownText() == "Fruta con yogur"; }));
    stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].id(), row.id());
    EXPECT_EQ(stored[1].note(), "2 eggs");

    // "Cancelar" saves nothing; an empty text is an empty recipe with its clear button.
    QTest::mouseClick(mondaySnack, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(dialogButton("Cancelar"));
    dialog()->findChild<QPlainTextEdit*>()->setPlainText("no");
    dialogButton("Cancelar")->click();
    settle(db());
    EXPECT_EQ(rows()[1].recipe(), "Fruta con yogur");
    QTest::mouseClick(mondaySnack, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(dialogButton("Guardar"));
    // Saving empty text keeps the row with an empty recipe, so the clear button stays visible and
    // the cell shows nothing.
    dialog()->findChild<QPlainTextEdit*>()->clear();
    dialogButton("Guardar")->click();
    ASSERT_TRUE(waitUntil([&] { return mondaySnack->shownText().isEmpty(); }));
    EXPECT_FALSE(mondaySnack->clearButton()->isHidden());

    // A new cell: a new row with no note; the title names the day by its letter.
    MealPlanCell* wednesdayDinner = screen->planGrid()->cell(2, "Cena");
    QTest::mouseClick(wednesdayDinner, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(dialogButton("Guardar"));
    EXPECT_EQ(dialogTitle(), "Cena · X");
    EXPECT_TRUE(dialog()->findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
    dialog()->findChild<QPlainTextEdit*>()->setPlainText("Sopa de lentejas");
    dialogButton("Guardar")->click();
    ASSERT_TRUE(waitUntil([&] { return wednesdayDinner->shownText() == "Sopa de lentejas"; }));
    // A row made through the cell dialog leaves the note unset, unlike the card add above, which
    // stored an empty note.
    EXPECT_FALSE(rows()[2].note());

    // Clearing removes that row only.
    mondaySnack->clearButton()->click();
    ASSERT_TRUE(waitUntil([&] { return mondaySnack->shownText() == "Toca para planificar"; }));
    EXPECT_TRUE(mondaySnack->clearButton()->isHidden());
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(wednesdayDinner->shownText(), "Sopa de lentejas");
}

TEST_F(MealsScreenTest, SavingOverDuplicateRowsReusesTheFirstAndAnEntryWithoutRecipeShowsItsNote)
{
    // Two rows for the same cell, inserted in this order. The one inserted first is the one shown
    // and the one reused.
    insertRow("first", kGuest, 0, "Almuerzo", "Viejo");
    insertRow("second", kGuest, 0, "Almuerzo", "Duplicado");
    // This row has a note but no recipe, so its cell shows the note.
    await(db().insert(db().mealPlans(), MealPlansCompanion::insert("noted", kGuest, platform::Clock::now(), "pending", 0, 4,
                                                                   "Cena", {.note = std::optional<QString>("Solo nota")})));
    MealsScreen* screen = open();
    MealPlanCell* mondayLunch = screen->planGrid()->cell(0, "Almuerzo");
    ASSERT_TRUE(waitUntil([&] { return mondayLunch->shownText() == "Viejo"; }));
    EXPECT_EQ(screen->planGrid()->cell(4, "Cena")->shownText(), "Solo nota");

    const QStringList ingredients{"1 lb Chicken", "2 tbsp Curry", "1 Onion", "2 Garlic", "1 cup Rice", "Salt"};
    // The save reuses row "first". The note holds the first five of the six ingredients, joined
    // with ", ", and "Salt" is left out.
    await(screen->saveMealToPlan(0, "Almuerzo", recipe("Chicken curry", ingredients)));
    EXPECT_EQ(snack(), "ES Chicken curry → Lunes Almuerzo");
    const std::vector<MealPlan> stored = rows();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].id(), "first");
    EXPECT_EQ(stored[0].recipe(), "ES Chicken curry");
    EXPECT_EQ(stored[0].note(), "1 lb Chicken, 2 tbsp Curry, 1 Onion, 2 Garlic, 1 cup Rice");
    // The duplicate row is left as it was.
    EXPECT_EQ(stored[1].recipe(), "Duplicado");
    ASSERT_TRUE(waitUntil([&] { return mondayLunch->shownText() == "ES Chicken curry"; }));

    // A name without a translation is stored as it is.
    MealSuggestion plain = recipe("Plain", {});
    plain.translatedName.reset();
    await(screen->saveMealToPlan(6, "Desayuno", plain));
    EXPECT_EQ(snack().isEmpty(), false);
    EXPECT_EQ(rows().back().recipe(), "Plain");
    EXPECT_EQ(rows().back().note(), "");
}

TEST_F(MealsScreenTest, ACardOpensTheDetailSheetWithIngredientsAndPreparation)
{
    fake.addRecipe(recipeJson("52", "Chicken curry"));
    fake.listFor("/filter.php?i=chicken", {"52"});
    MealsScreen* screen = open();
    screen->searchField()->setText("pollo");
    screen->searchButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->resultCards().size() == 1; }));
    MealSuggestionCard* card = screen->resultCards()[0];
    // The card's photo has a fixed 72×72 size.
    ASSERT_TRUE(card->photo());
    EXPECT_EQ(card->photo()->size(), QSize(72, 72));
    QTest::mouseClick(card->nameLabel(), Qt::LeftButton);
    platform::ui::BottomSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = window->findChild<platform::ui::BottomSheet*>()) != nullptr; }));
    // The sheet opens at 0.6 and can be dragged up to 0.9.
    EXPECT_EQ(sheet->extents().initial, 0.6);
    EXPECT_EQ(sheet->extents().max, 0.9);
    QStringList texts;
    for (ThemedLabel* l : sheet->findChildren<ThemedLabel*>()) {
        texts << l->text();
    }
    // The labels appear in the sheet's child order: name, ingredient heading, ingredient lines,
    // preparation heading, then the steps.
    EXPECT_EQ(texts, QStringList({"ES Chicken curry", "Ingredientes", "· 1 lb Chicken", "· 2 tbsp Curry", "Preparación",
                                  "Cook it."}));
    // The photo spans the sheet at its own proportions, right under the name.
    auto* photo = sheet->findChild<CachedNetworkImage*>("mealDetailPhoto");
    auto* name = sheet->findChild<ThemedLabel*>("mealDetailName");
    ASSERT_TRUE(photo && name);
    // The wait lasts until the sheet has laid the photo out wider than 300 px. Only then is its
    // height checked against heightForWidth.
    ASSERT_TRUE(waitUntil([&] { return photo->width() > 300; }));
    EXPECT_EQ(photo->height(), photo->heightForWidth(photo->width()));
    EXPECT_LE(photo->y() - name->geometry().bottom(), 16);
}

TEST_F(MealsScreenTest, TheKeyboardOpensTheDetailPicksADayAndEditsACell)
{
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, FakeHttpServer::refusingUrl("/api/json/v1/1").toString());
    MealsScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->dailyCards().size() == 4; }));
    // The window must be active, or focus changes and key events would not reach the widgets.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto focused = [] { return QApplication::focusWidget(); };

    // A card takes the focus and opens its detail with Return.
    MealSuggestionCard* snackCard = screen->dailyCards()[3];
    snackCard->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(snackCard->hasFocus());
    QTest::keyClick(snackCard, Qt::Key_Return);
    platform::ui::BottomSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = window->findChild<platform::ui::BottomSheet*>()) != nullptr; }));
    // Escape goes to whatever holds focus once the sheet is open, and it closes the sheet.
    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window->findChild<platform::ui::BottomSheet*>() == nullptr; }));

    // The day picker starts on "Lun"; Down and Return choose "Mar".
    snackCard->addChip()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(snackCard->addChip(), Qt::Key_Space);
    ASSERT_TRUE(dialogButton("Lun"));
    // The picker gives focus to its first option, named mealDayOption, and Down moves it to the
    // next day.
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "mealDayOption"; }));
    EXPECT_EQ(static_cast<QPushButton*>(focused())->text(), "Lun");
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(static_cast<QPushButton*>(focused())->text(), "Mar");
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return snack() == "Planifica tu Snack → Martes Snack"; }));

    // A cell edits with Return; Tab reaches "Guardar" past "Cancelar".
    MealPlanCell* tuesdaySnack = screen->planGrid()->cell(1, "Snack");
    ASSERT_TRUE(waitUntil([&] { return tuesdaySnack->shownText() == "Planifica tu Snack"; }));
    tuesdaySnack->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tuesdaySnack->hasFocus());
    QTest::keyClick(tuesdaySnack, Qt::Key_Return);
    ASSERT_TRUE(dialogButton("Guardar"));
    EXPECT_EQ(dialogTitle(), "Snack · M");
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<QPlainTextEdit*>(focused()) != nullptr; }));
    // Ctrl+A selects the recipe already in the field, so the typed text replaces it instead of
    // being added.
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), "Yogur");
    // Focus order after the text: Cancelar first, then Guardar.
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(static_cast<QPushButton*>(focused())->text(), "Cancelar");
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(static_cast<QPushButton*>(focused())->text(), "Guardar");
    QTest::keyClick(focused(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return tuesdaySnack->shownText() == "Yogur"; }));
}

}  // namespace
}  // namespace plenora::test

namespace plenora::test {
namespace {

// Uses the same fixture under its own suite name, for tests that mount the page through the
// router.
class MealsRouteTest : public MealsScreenTest {};

TEST_F(MealsRouteTest, TheRouteBuildsThePageAndEscapeOrAltLeftGoBack)
{
    // The guest state is set before the router view is built and the routes are visited.
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    platform::RouterView* view = buildRouterView(*container, window.get());
    view->resize(window->size());
    view->show();
    platform::RouterModel& router = *container->read(routerProvider);
    router.go("/");
    // Two ways back to "/": Escape, which needs two presses from the search field, and Alt+Left on
    // the scaffold.
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::AltModifier, Qt::Key_Left)}) {
        router.push("/comidas");
        MealsScreen* page = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (page = view->findChild<MealsScreen*>()) != nullptr && page->isVisible(); }));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        page->searchField()->setFocus();
        if (keys.key() == Qt::Key_Escape) {
            // The first Escape leaves the field, with its text.
            page->searchField()->setText("pollo");
            QTest::keyClick(page->searchField(), Qt::Key_Escape);
            EXPECT_EQ(router.currentLocation(), "/comidas");
            EXPECT_FALSE(page->searchField()->hasFocus());
            EXPECT_EQ(page->searchField()->text(), "pollo");
            // The second Escape goes to whatever took the focus and pops the route.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            page->scaffold()->setFocus();
            QTest::keyClick(page->scaffold(), keys.key(), keys.keyboardModifiers());
        }
        ASSERT_TRUE(waitUntil([&] { return router.currentLocation() == "/"; }));
    }
}

TEST_F(MealsScreenTest, APageClosedDuringASearchDropsTheAnswerAndRecordsNothing)
{
    fake.addRecipe(recipeJson("52", "Chicken curry"));
    fake.listFor("/filter.php?i=chicken", {"52"});
    fake.setLookupDelay(std::chrono::milliseconds(300));
    // The QPointer lets the test delete the screen while the search is in flight without leaving a
    // dangling pointer.
    QPointer<MealsScreen> screen = open();
    screen->searchField()->setText("pollo");
    screen->searchButton()->click();
    // The search has reached the lookup stage, so its answer is still pending when the page is
    // deleted.
    ASSERT_TRUE(waitUntil([&] { return fake.count("/lookup.php") == 1; }));
    delete screen.data();
    QTest::qWait(600);  // past the fake's late answer (300 ms) to the closed page's search
    EXPECT_TRUE(await(container->read(userLearningServiceProvider)->topMealTags()).isEmpty());
}

}  // namespace
}  // namespace plenora::test

namespace plenora::test {
namespace {

TEST_F(MealsRouteTest, AddsToOneCellThatOverlapLeaveOneRowAndTheChipAddsOnceAtATime)
{
    ServiceSettings::set(ServiceSettings::Key::RecipeApiUrl, FakeHttpServer::refusingUrl("/api/json/v1/1").toString());
    container->notifier(authProvider).setAuthState(AppAuthState::guest());
    platform::RouterView* view = buildRouterView(*container, window.get());
    view->resize(window->size());
    view->show();
    platform::RouterModel& router = *container->read(routerProvider);
    router.go("/");
    router.push("/comidas");
    MealsScreen* page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = view->findChild<MealsScreen*>()) != nullptr && page->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return page->dailyCards().size() == 4; }));
    // Lists every row in one cell of the grid, for any user.
    const auto inCell = [&](int day, const QString& type) {
        std::vector<MealPlan> out;
        for (const MealPlan& m : rows()) {
            if (m.dayIndex() == day && m.mealType() == type) {
                out.push_back(m);
            }
        }
        return out;
    };

    // Two adds to Monday's snack, the second started before the first has read or written.
    {
        std::vector<QCoro::Task<void>> adds;
        // The hold stops the database worker, so both adds start before either one has read or
        // written. Once released, both are awaited. The result must be a single row holding the
        // second add's recipe and note.
        WorkerHold hold(db());
        adds.push_back(page->saveMealToPlan(0, "Snack", recipe("One", {})));
        adds.push_back(page->saveMealToPlan(0, "Snack", recipe("Two", {"1 egg"})));
        hold.release();
        awaitAll(adds);
    }
    std::vector<MealPlan> monday = inCell(0, "Snack");
    ASSERT_EQ(monday.size(), 1u);
    EXPECT_EQ(monday[0].recipe(), "ES Two");
    EXPECT_EQ(monday[0].note(), "1 egg");

    // A dialog opened on a cell shown empty, saved after an add has filled the cell: the cell's
    // entry takes the text and keeps its note.
    MealPlanCell* tuesdayDinner = page->planGrid()->cell(1, "Cena");
    // The dialog opens while the cell is empty, and an add fills the cell before the dialog is
    // saved. The save must update that same row, taking the dialog's text and keeping the add's
    // note.
    QTest::mouseClick(tuesdayDinner, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(dialogButton("Guardar"));
    await(page->saveMealToPlan(1, "Cena", recipe("Three", {"2 tomatoes"})));
    dialog()->findChild<QPlainTextEdit*>()->setPlainText("Sopa");
    dialogButton("Guardar")->click();
    ASSERT_TRUE(waitUntil([&] { return tuesdayDinner->shownText() == "Sopa"; }));
    std::vector<MealPlan> tuesday = inCell(1, "Cena");
    ASSERT_EQ(tuesday.size(), 1u);
    EXPECT_EQ(tuesday[0].note(), "2 tomatoes");

    // A card's chip: while its day picker is open and its add is stored, a press does nothing.
    MealSuggestionCard* snackCard = page->dailyCards()[3];
    snackCard->addChip()->click();
    ASSERT_TRUE(dialogButton("Lun"));
    // While the day picker is open, the chip is disabled and startAdd() refuses. It is enabled
    // again only after the choice is stored, and Monday still has one row, now holding the
    // placeholder recipe.
    EXPECT_FALSE(snackCard->addChip()->isEnabled());
    EXPECT_FALSE(snackCard->startAdd());
    dialogButton("Lun")->click();
    ASSERT_TRUE(waitUntil([&] { return snackCard->addChip()->isEnabled(); }));
    monday = inCell(0, "Snack");
    ASSERT_EQ(monday.size(), 1u);
    EXPECT_EQ(monday[0].recipe(), "Planifica tu Snack");
}

}  // namespace
}  // namespace plenora::test
