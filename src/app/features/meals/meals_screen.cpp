/*
 * The meals page widget, which lays out an ingredient search, recommendations, search results, the
 * day's suggestions per meal type and the weekly plan grid in one bounded scroll column. A search
 * runs from the field through searchByIngredient to the meal API; its outcome is kept in
 * lastResult_, and showResult rebuilds the result box from it with suggestion chips or
 * MealSuggestionCards. Cards add recipes through saveMealToPlan, and grid taps open editMeal,
 * whose dialog stores through storeMeal; both write meal_plans with SQL that keeps one shown row
 * per cell. The grid is fed by rows_, which a live query filtered by user keeps filled; followUser
 * rebuilds that query whenever the database or the user changes. Coroutines hold LifetimeGuard
 * tokens so that none of them touches the widget after it is gone.
 */
#include "features/meals/meals_screen.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/database_provider.h"
#include "data/repositories/repository_support.h"
#include "features/auth/auth_notifier.h"
#include "features/meals/ingredient_translator.h"
#include "features/meals/meal_api_service.h"
#include "features/meals/meal_plan_grid.h"
#include "features/meals/meal_recommendations.h"
#include "features/meals/meal_suggestion_card.h"
#include "features/recommendations/user_learning_service.h"
#include "platform/async/log_failure.h"
#include "platform/system/clock.h"
#include "platform/system/uuid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/snack_bar.h"
#include "shared/live_list.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/network_image_cache.h"
#include "shared/widgets/progress_spinner.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plenora {

namespace {

// Upper bound in pixels of the content column's width; narrower windows shrink the column with
// them.
constexpr int kMaxContentWidth = 980;

// A wrapping section title; the label has no parent until the caller adds it to a layout.
ThemedLabel* heading(const QString& text)
{
    auto* label = new ThemedLabel(text, &AppTypography::titleLarge);
    label->setWordWrap(true);
    return label;
}

// Empties a layout from the front until takeAt returns null. Widgets are hidden at once so they
// vanish before their deferred deletion, and deleteLater keeps a widget whose own signal led here
// alive until its handler returns.
void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// A text box of up to three lines for the edit dialog.
class ThreeLineEdit : public QPlainTextEdit {
public:
    explicit ThreeLineEdit(const QString& text)
    {
        setObjectName(QStringLiteral("mealEditField"));
        setPlainText(text);
        setPlaceholderText(QStringLiteral("Receta o nota"));
        setTabChangesFocus(true);
        setMinimumWidth(280);
        const int line = fontMetrics().lineSpacing();
        setFixedHeight(line * 3 + 2 * int(document()->documentMargin()) + 2 * frameWidth() + 4);
    }
};

}  // namespace

// Built once. The order here is the order passed to the grid, and the names are the mealType
// values stored in meal_plans.
const QStringList& MealsScreen::planMealTypes()
{
    static const QStringList types{QStringLiteral("Desayuno"), QStringLiteral("Almuerzo"), QStringLiteral("Cena"),
                                   QStringLiteral("Snack")};
    return types;
}

MealsScreen::MealsScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("MealsScreen"));
    // One image cache, shared by every card this page creates.
    images_ = container_.read(networkImageCacheProvider);

    // The page's background shows through; the content is a centred column of bounded width.
    const ScrollColumn frame = makeScrollColumn(QMargins(16, 8, 16, 24), 0);
    QScrollArea* scroll = frame.scroll;
    scroll->setObjectName(QStringLiteral("mealsScroll"));
    auto* contentBox = new QWidget();
    // The box stops growing at kMaxContentWidth; the stretch factor lets it take the row's width
    // up to that bound.
    contentBox->setMaximumWidth(kMaxContentWidth);
    auto* centre = new QHBoxLayout();
    centre->addWidget(contentBox, 1);
    frame.column->addLayout(centre);
    auto* column = new QVBoxLayout(contentBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* intro = new ThemedLabel(QStringLiteral("Planificador semanal + recetas saludables"), &AppTypography::bodyMedium);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(16);

    // The search.
    auto* searchInner = new QWidget();
    auto* searchColumn = new QVBoxLayout(searchInner);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    searchColumn->setSpacing(8);
    searchColumn->addWidget(new ThemedLabel(QStringLiteral("¿Qué ingredientes tienes?"), &AppTypography::titleMedium));
    auto* searchRow = new QHBoxLayout();
    searchRow->setSpacing(8);
    field_ = new QLineEdit();
    field_->setObjectName(QStringLiteral("mealSearchField"));
    field_->setPlaceholderText(QStringLiteral("Ej. pollo, arroz, chile morrón…"));
    field_->setMinimumHeight(48);
    connect(field_, &QLineEdit::returnPressed, this, [this] { startSearch(); });
    // The echo line is shown only while the field differs, ignoring case, from the query the
    // results are for. echo_ is null until results that carry a query are shown.
    connect(field_, &QLineEdit::textChanged, this, [this] {
        if (echo_ && lastResult_ && lastResult_->query) {
            echo_->setVisible(lastResult_->query->toLower() != ingredientText().toLower());
        }
    });
    searchRow->addWidget(field_, 1);
    searchButton_ = new platform::ui::IconButton(QStringLiteral("search"), QStringLiteral("Buscar"));
    searchButton_->setObjectName(QStringLiteral("mealSearchButton"));
    connect(searchButton_, &QAbstractButton::clicked, this, [this] { startSearch(); });
    searchRow->addWidget(searchButton_);
    spinner_ = new ProgressSpinner();
    spinner_->setFixedSize(48, 48);
    spinner_->hide();
    searchRow->addWidget(spinner_);
    searchColumn->addLayout(searchRow);
    auto* hint = new ThemedLabel(QStringLiteral("Busca en español · Recetas traducidas con medidas en cda/cdta/taza/g"),
                                 &AppTypography::bodySmall);
    hint->setWordWrap(true);
    searchColumn->addWidget(hint);
    column->addWidget(new GlassCard(searchInner, {.borderRadius = 20, .shadow = true, .blur = false}));
    column->addSpacing(16);

    // A tapped recommendation fills the field and searches, as a suggestion chip does.
    recommendations_ = new MealRecommendations(container_, [this](const QString& term) { searchTerm(term); });
    column->addWidget(recommendations_);
    column->addSpacing(16);

    resultBox_ = new QWidget();
    resultLayout_ = new QVBoxLayout(resultBox_);
    resultLayout_->setContentsMargins(0, 0, 0, 16);
    resultLayout_->setSpacing(10);
    resultBox_->hide();
    column->addWidget(resultBox_);

    column->addWidget(heading(QStringLiteral("Sugerencias del día por comida")));
    column->addSpacing(10);
    dailyBox_ = new QWidget();
    dailyLayout_ = new QVBoxLayout(dailyBox_);
    dailyLayout_->setContentsMargins(0, 0, 0, 0);
    dailyLayout_->setSpacing(10);
    column->addWidget(dailyBox_);
    column->addSpacing(24);

    column->addWidget(heading(QStringLiteral("Plan semanal")));
    column->addSpacing(10);
    grid_ = new MealPlanGrid(planMealTypes());
    // The entry is looked up in rows_ when the tap happens and passed by value, so the dialog
    // keeps that snapshot even if the live list changes.
    connect(grid_, &MealPlanGrid::cellTapped, this, [this](int day, const QString& type) {
        platform::logFailure(editMeal(day, type, entryFor(rows_, day, type)), QStringLiteral("comidas"));
    });
    connect(grid_, &MealPlanGrid::clearRequested, this,
            [this](const QString& id) { platform::logFailure(clearMeal(id), QStringLiteral("comidas")); });
    column->addWidget(grid_);
    column->addStretch(1);

    scaffold_ = new SubPageScaffold(QStringLiteral("Comidas"), scroll, QStringLiteral("/"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    // Each listener is followed by a direct call so that the current state is drawn before any
    // change arrives.
    container_.listen(dailyMealsByTypeProvider, this, [this](const AsyncValue<DailyMeals>&) { showDaily(); });
    showDaily();
    // A change of either the user or the database rebuilds the plan query; followUser ignores
    // notifications that change neither.
    container_.listen(currentUserIdProvider, this, [this](const QString&) { followUser(); });
    container_.listen(databaseProvider, this, [this](AppDatabase* const&) { followUser(); });
    followUser();
}

MealsScreen::~MealsScreen() = default;

void MealsScreen::followUser()
{
    AppDatabase* db = container_.read(databaseProvider);
    const QString userId = container_.read(currentUserIdProvider);
    // Nothing to do when a live query already exists for this same database and user.
    if (live_ && db == db_ && userId == userId_) {
        return;
    }
    db_ = db;
    userId_ = userId;
    // The old user's rows are dropped and the grid is redrawn at once, so the previous plan is not
    // shown while the new query is pending.
    rows_.clear();
    showPlan();
    const MealPlansTable& t = db->mealPlans();
    auto q = db->select(t);
    // In the order the rows were written: a cell shows its oldest row, the one adds write to.
    q.where(t.userId().equals(userId_)).orderBy({t.rowIdAsc()});
    // Replacing live_ releases this screen's hold on the previous query.
    live_ = q.watch();
    // Until the first answer, and after a read error, the grid shows an empty week.
    showLiveList(*live_, this, rows_, OnListError::keep, [this] { showPlan(); });
}

void MealsScreen::showPlan() { grid_->setRows(rows_); }

// A linear scan that returns the first match in rows_ order. That order is rowid ascending, the
// same row storeInCell writes to.
std::optional<MealPlan> MealsScreen::entryFor(const std::vector<MealPlan>& rows, int dayIndex, const QString& mealType)
{
    for (const MealPlan& row : rows) {
        if (row.dayIndex() == dayIndex && row.mealType() == mealType) {
            return row;
        }
    }
    return std::nullopt;
}

// Example: an entry with no recipe and the note "arroz" gives "arroz"; with neither, it gives its
// meal type, such as "Cena".
QString MealsScreen::entryText(const MealPlan& entry)
{
    if (entry.recipe()) {
        return *entry.recipe();
    }
    if (entry.note()) {
        return *entry.note();
    }
    return entry.mealType();
}

QString MealsScreen::ingredientText() const { return field_->text().trimmed(); }

QStringList MealsScreen::translatorSuggest(const QString& text) const
{
    return container_.read(ingredientTranslatorProvider)->suggest(text);
}

// Blank input is ignored here. searchTerm skips this check and relies on searchByIngredient's own.
void MealsScreen::startSearch()
{
    if (ingredientText().isEmpty()) {
        return;
    }
    platform::logFailure(searchByIngredient(), QStringLiteral("comidas"));
}

void MealsScreen::searchTerm(const QString& term)
{
    // setText fires textChanged, so the echo line of any current results is updated before the new
    // search starts.
    field_->setText(term);
    platform::logFailure(searchByIngredient(), QStringLiteral("comidas"));
}

void MealsScreen::setSearching(bool on)
{
    searching_ = on;
    // The spinner takes the button's place in the row for as long as a search runs.
    searchButton_->setVisible(!on);
    searchButton_->setEnabled(!on);
    spinner_->setVisible(on);
}

QCoro::Task<void> MealsScreen::searchByIngredient()
{
    const QString q = ingredientText();
    if (q.isEmpty()) {
        co_return;
    }
    // The token is taken before the first await. After any co_await, a false token means the
    // screen was destroyed, so no member may be touched. The services are held by shared_ptr so
    // they outlive the awaits.
    const platform::LifetimeGuard::Token alive = guard_.token();
    setSearching(true);
    std::shared_ptr<MealApiService> service = container_.read(mealApiServiceProvider);
    std::shared_ptr<UserLearningService> learning = container_.read(userLearningServiceProvider);
    bool failed = false;
    try {
        MealSearchResult result = co_await service->searchByIngredient(q);
        if (alive) {
            // Each search that ends overwrites the previous result; nothing here orders searches
            // that overlap.
            lastResult_ = std::move(result);
            searchFailed_ = false;
            showResult();
            co_await learning->recordMealInterest(q);
        }
    } catch (...) {
        failed = true;
    }
    // If the screen is gone, it returns without touching the spinner or the button.
    if (!alive) {
        co_return;
    }
    if (failed) {
        // A failed search becomes a result with no meals, the translator's suggestions for the
        // text and no query. showResult therefore takes the problem branch and shows no echo line.
        lastResult_ = MealSearchResult{{}, translatorSuggest(q), std::nullopt};
        searchFailed_ = true;
        showResult();
    }
    setSearching(false);
}

void MealsScreen::showResult()
{
    // The whole box is rebuilt each time. The kept pointers are reset because clearLayout
    // schedules their widgets for deletion.
    clearLayout(resultLayout_);
    notFound_ = nullptr;
    problem_ = nullptr;
    echo_ = nullptr;
    suggestionChips_.clear();
    resultCards_.clear();
    if (!lastResult_) {
        resultBox_->hide();
        return;
    }
    const MealSearchResult& result = *lastResult_;
    if (result.meals.empty()) {
        auto* inner = new QWidget();
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        if (searchFailed_) {
            // A search that never reached the recipe database says so, and only that: it did not
            // find that there are no recipes.
            problem_ = new ThemedLabel(
                QStringLiteral("No se pudo consultar el recetario. Revisa tu conexión e inténtalo de nuevo."),
                &AppTypography::bodyMedium);
            problem_->setObjectName(QStringLiteral("mealSearchProblem"));
            problem_->setWordWrap(true);
            column->addWidget(problem_);
        } else {
            // The not-found text quotes the field as it is now, which can differ from the text
            // that was searched.
            notFound_ = new ThemedLabel(QStringLiteral("No encontramos recetas con \"") + ingredientText() +
                                            QStringLiteral("\"."),
                                        &AppTypography::bodyMedium);
            notFound_->setObjectName(QStringLiteral("mealNotFound"));
            notFound_->setWordWrap(true);
            column->addWidget(notFound_);
        }
        if (!result.suggestions.isEmpty()) {
            column->addWidget(new ThemedLabel(QStringLiteral("¿Quizá quisiste decir…?"), &AppTypography::labelMedium));
            auto* chipBox = new QWidget();
            auto* flow = new platform::ui::FlowLayout(chipBox, 8, 8);
            flow->setContentsMargins(0, 0, 0, 0);
            for (const QString& key : result.suggestions) {
                auto* chip = new ActionChip(key, QString(), chipBox);
                // key is captured by value because the chip outlives this loop iteration.
                connect(chip, &QAbstractButton::clicked, this, [this, key] { searchTerm(key); });
                flow->addWidget(chip);
                suggestionChips_.append(chip);
            }
            column->addWidget(chipBox);
        }
        resultLayout_->addWidget(new GlassCard(inner, {.borderRadius = 16, .shadow = true, .blur = false}));
    } else {
        if (result.query) {
            echo_ = new ThemedLabel(QStringLiteral("Mostrando resultados para \"") + *result.query + QStringLiteral("\""),
                                    &AppTypography::bodySmall);
            echo_->setObjectName(QStringLiteral("mealResultEcho"));
            echo_->setWordWrap(true);
            // Example: typing "pollo" when the query is "Pollo" hides the line; any other wording
            // shows it.
            echo_->setVisible(result.query->toLower() != ingredientText().toLower());
            resultLayout_->addWidget(echo_);
        }
        resultLayout_->addWidget(heading(QStringLiteral("Con tus ingredientes")));
        for (const MealSuggestion& meal : result.meals) {
            // The meal is copied into the add callback. With std::nullopt, the card gets no meal
            // type of its own from this page.
            auto* card = new MealSuggestionCard(
                meal,
                [this, meal](int day, const QString& type) { return saveMealToPlan(day, type, meal); },
                std::nullopt, images_);
            resultLayout_->addWidget(card);
            resultCards_.append(card);
        }
    }
    resultBox_->show();
}

void MealsScreen::showDaily()
{
    // Redrawn on each provider change. The three states are a loading spinner, an offline card on
    // error, or one group per meal type.
    clearLayout(dailyLayout_);
    dailyCards_.clear();
    dailyOffline_ = nullptr;
    const AsyncValue<DailyMeals>& value = container_.read(dailyMealsByTypeProvider);
    if (value.isLoading()) {
        auto* spinner = new ProgressSpinner();
        spinner->setObjectName(QStringLiteral("mealDailyLoading"));
        spinner->setMinimumHeight(72);
        dailyLayout_->addWidget(spinner);
        return;
    }
    if (value.hasError()) {
        dailyOffline_ = new ThemedLabel(QStringLiteral("Sin conexión — planifica manualmente abajo."), &AppTypography::bodyMedium);
        dailyOffline_->setWordWrap(true);
        dailyLayout_->addWidget(new GlassCard(dailyOffline_, {.borderRadius = 16, .shadow = true, .blur = false}));
        return;
    }
    // Each group is a meal-type heading followed by that type's cards, in the order the provider
    // gives them.
    for (const MealTypeSuggestions& entry : value.value()) {
        auto* type = new ThemedLabel(entry.mealType, &AppTypography::titleMedium);
        dailyLayout_->addWidget(type);
        for (const MealSuggestion& meal : entry.meals) {
            auto* card = new MealSuggestionCard(
                meal,
                [this, meal](int day, const QString& mealType) { return saveMealToPlan(day, mealType, meal); },
                std::nullopt, images_);
            dailyLayout_->addWidget(card);
            dailyCards_.append(card);
        }
    }
}

QCoro::Task<void> MealsScreen::editMeal(int dayIndex, QString mealType, std::optional<MealPlan> entry)
{
    // The field is prefilled with the entry's recipe only; a note-only entry opens empty.
    auto* edit = new ThreeLineEdit(entry && entry->recipe() ? *entry->recipe() : QString());
    // QStringList::value returns an empty string for a day index outside the list, rather than
    // failing.
    const QString title = mealType + QStringLiteral(" · ") + mealDayLetters().value(dayIndex);
    // One id for the dialog: a second try after a failed write stores the same entry.
    const MealCell cell{db_, userId_, entry ? entry->id() : platform::uuidV4(), dayIndex, mealType, entry.has_value()};
    auto* dialog = new platform::ui::Dialog(
        this, title, edit,
        {{QStringLiteral("Cancelar"), QVariant()}, {QStringLiteral("Guardar"), QVariant(true)}},
        [edit](const QVariant& action) { return action.isNull() ? QVariant() : QVariant(edit->toPlainText()); },
        [cell](const QVariant& answer) { return storeMeal(cell, answer); });
    QFuture<platform::ui::ModalResult> future = dialog->result();
    dialog->open();
    // Completes when the dialog closes; any store it ran has already been awaited by the dialog.
    co_await future;
}

QCoro::Task<void> MealsScreen::storeMeal(MealCell cell, QVariant answer)
{
    if (answer.isNull()) {
        co_return;  // "Cancelar"
    }
    // A cell shown empty goes through storeInCell with the dialog's id as newId. That id is used
    // only if the cell is still empty when the write runs.
    if (!cell.shownEntry) {
        // A cell shown empty: should an entry have come meanwhile (a second dialog, an add from
        // a card), it takes the text, so the cell still holds one row.
        co_await storeInCell(cell.db, cell.userId, cell.id, cell.dayIndex, cell.mealType, answer.toString(),
                             std::nullopt);
        co_return;
    }
    AppDatabase& db = requireDatabase(cell.db);
    // Written by id: the shown entry's row takes the recipe, with week index 0, status "pending"
    // and the current time. It is not redirected to another row of the cell.
    co_await db.upsert(db.mealPlans(), MealPlansCompanion::insert(cell.id, cell.userId, platform::Clock::now(),
                                                                   QStringLiteral("pending"), 0, cell.dayIndex,
                                                                   cell.mealType,
                                                                   {.recipe = std::optional<QString>(answer.toString())}));
}

QCoro::Task<void> MealsScreen::storeInCell(QPointer<AppDatabase> database, QString userId, QString newId,
                                           int dayIndex, QString mealType, QString recipe,
                                           std::optional<QString> note)
{
    using platform::sql::SqlStatement;
    using platform::sql::SqlValue;
    AppDatabase& db = requireDatabase(database);
    // One timestamp, converted once, is shared by both statements.
    const SqlValue at = platform::sql::toSqlValue(platform::sql::BindValue(platform::Clock::now()));
    const SqlValue pending = QStringLiteral("pending");
    // The cell key is appended after all other arguments because the WHERE placeholders come last
    // in both statements.
    const std::vector<SqlValue> cellKey{userId, qint64(dayIndex), mealType};
    const QString inCell = QStringLiteral("\"user_id\" = ? AND \"day_index\" = ? AND \"meal_type\" = ?");
    // The cell's first row (the one the grid shows) takes the text...
    SqlStatement update{QStringLiteral("UPDATE \"meal_plans\" SET \"updated_at\" = ?, \"sync_status\" = ?, "
                                       "\"recipe\" = ?") +
                            (note ? QStringLiteral(", \"note\" = ?") : QString()) +
                            QStringLiteral(" WHERE rowid = (SELECT rowid FROM \"meal_plans\" WHERE ") + inCell +
                            QStringLiteral(" ORDER BY rowid LIMIT 1)"),
                        {at, pending, recipe}};
    // Argument order follows the placeholders: time, status, recipe, note when given, then user,
    // day and meal type. That is 6 or 7 values.
    if (note) {
        update.args.push_back(*note);
    }
    update.args.insert(update.args.end(), cellKey.begin(), cellKey.end());
    // ...or, when the cell has none, a new row holds it.
    SqlStatement insert{QStringLiteral("INSERT INTO \"meal_plans\" (\"id\", \"user_id\", \"updated_at\", "
                                       "\"sync_status\", \"week_index\", \"day_index\", \"meal_type\", "
                                       "\"recipe\"") +
                            (note ? QStringLiteral(", \"note\") SELECT ?, ?, ?, ?, 0, ?, ?, ?, ?")
                                  : QStringLiteral(") SELECT ?, ?, ?, ?, 0, ?, ?, ?")) +
                            QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM \"meal_plans\" WHERE ") + inCell +
                            QLatin1Char(')'),
                        {newId, userId, at, pending, qint64(dayIndex), mealType, recipe}};
    if (note) {
        insert.args.push_back(*note);
    }
    // The insert takes 7 values, or 8 with a note, followed by the 3 cell-key values, which gives
    // 10 or 11 placeholders.
    insert.args.insert(insert.args.end(), cellKey.begin(), cellKey.end());
    // Both statements are passed as one batch, update first, together with the name of the table
    // they write.
    co_await db.writeTogether({std::move(update), std::move(insert)}, {QStringLiteral("meal_plans")});
}

// Deletes only the row with this id through the screen's current database. Any later row of the
// same cell then becomes the one entryFor returns.
QCoro::Task<void> MealsScreen::clearMeal(QString id)
{
    AppDatabase& db = requireDatabase(db_);
    co_await db.remove(db.mealPlans(), db.mealPlans().id().equals(id));
}

QCoro::Task<void> MealsScreen::saveMealToPlan(int dayIndex, QString mealType, MealSuggestion recipe)
{
    const platform::LifetimeGuard::Token alive = guard_.token();
    const QString name = recipe.shownName();
    // The note is the first five ingredients joined with ", ". mid clamps to the list's length, so
    // ["arroz", "pollo"] gives "arroz, pollo" and an empty list gives "".
    const QString note = recipe.ingredients.mid(0, 5).join(QStringLiteral(", "));
    // The cell's entry (the first row, should a file hold more) keeps its id and takes the recipe.
    co_await storeInCell(db_, userId_, platform::uuidV4(), dayIndex, mealType, name, note);
    // The snack bar is shown only if the screen still exists after the write.
    if (alive) {
        platform::ui::SnackBar::show(this, name + QStringLiteral(" → ") + mealDayNames().value(dayIndex) +
                                               QStringLiteral(" ") + mealType);
    }
}

}  // namespace plenora
