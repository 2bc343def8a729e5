#pragma once

#include "data/app_database.h"
#include "features/meals/meal_suggestion.h"
#include "platform/async/lifetime_guard.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace plenora::platform::ui {
class IconButton;
}

namespace plenora {

class ActionChip;
class MealPlanGrid;
class MealRecommendations;
class MealSuggestionCard;
class NetworkImageCache;
class ProgressSpinner;
class SubPageScaffold;
class ThemedLabel;

// The meals page ("/comidas"): a recipe search in Spanish, the day's suggestions per meal type
// and the weekly meal plan (seven days by four meal types, kept in meal_plans for the current
// user and drawn live from the table). Recipes open a detail sheet and can be added to a day.
// The page writes meal_plans directly; its writes are not queued for sync.
class MealsScreen : public QWidget {
    Q_OBJECT

public:
    explicit MealsScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~MealsScreen() override;

    static const QStringList& planMealTypes();  // "Desayuno", "Almuerzo", "Cena", "Snack"

    // The search with the field's text; a blank field does nothing.
    QCoro::Task<void> searchByIngredient();
    // The field's text, trimmed.
    QString ingredientText() const;
    QStringList translatorSuggest(const QString& text) const;
    // The edit dialog of a cell: "Guardar" stores the text while the dialog stays open, once
    // however often it is pressed; a failed write keeps the dialog and the text.
    QCoro::Task<void> editMeal(int dayIndex, QString mealType, std::optional<MealPlan> entry);
    QCoro::Task<void> clearMeal(QString id);
    // Stores a recipe as the entry of that day and meal type and confirms it with a snack bar.
    // The cell's entry takes it, or a new row when the cell has none, in one transaction: adds
    // that overlap still leave one row in the cell.
    QCoro::Task<void> saveMealToPlan(int dayIndex, QString mealType, MealSuggestion recipe);

    // The entry a cell shows: the first of the user's rows with that day and meal type.
    static std::optional<MealPlan> entryFor(const std::vector<MealPlan>& rows, int dayIndex, const QString& mealType);
    // The text of an entry: its recipe, else its note, else the meal type.
    static QString entryText(const MealPlan& entry);

    // For tests and screenshots.
    SubPageScaffold* scaffold() const { return scaffold_; }
    QLineEdit* searchField() const { return field_; }
    platform::ui::IconButton* searchButton() const { return searchButton_; }
    bool isSearching() const { return searching_; }
    const std::optional<MealSearchResult>& lastResult() const { return lastResult_; }
    ThemedLabel* notFoundText() const { return notFound_; }
    // The line under the not-found text when the search itself failed (no connection, time-out).
    ThemedLabel* searchProblem() const { return problem_; }
    ThemedLabel* echoLine() const { return echo_; }
    const QList<ActionChip*>& suggestionChips() const { return suggestionChips_; }
    const QList<MealSuggestionCard*>& resultCards() const { return resultCards_; }
    const QList<MealSuggestionCard*>& dailyCards() const { return dailyCards_; }
    ThemedLabel* dailyOffline() const { return dailyOffline_; }
    MealRecommendations* recommendations() const { return recommendations_; }
    MealPlanGrid* planGrid() const { return grid_; }
    const std::vector<MealPlan>& planRows() const { return rows_; }

private:
    // Where an edit dialog stores its text.
    struct MealCell {
        QPointer<AppDatabase> db;
        QString userId;
        QString id;
        int dayIndex = 0;
        QString mealType;
        // The id is that of the entry the cell showed (else a new one, for a cell shown empty).
        bool shownEntry = false;
    };
    static QCoro::Task<void> storeMeal(MealCell cell, QVariant answer);
    // Writes recipe (and note, when given) on the first row of the user's cell, or inserts a row
    // with newId when the cell has none; both in one transaction.
    static QCoro::Task<void> storeInCell(QPointer<AppDatabase> db, QString userId, QString newId, int dayIndex,
                                         QString mealType, QString recipe, std::optional<QString> note);

    void followUser();
    void showResult();
    void showDaily();
    void showPlan();
    void setSearching(bool on);
    void startSearch();
    void searchTerm(const QString& term);

    platform::ProviderContainer& container_;
    std::shared_ptr<NetworkImageCache> images_;
    std::optional<MealSearchResult> lastResult_;
    bool searching_ = false;
    bool searchFailed_ = false;  // the last search to end failed rather than found nothing
    QString userId_;
    QPointer<AppDatabase> db_;
    std::shared_ptr<platform::sql::LiveQuery<MealPlan>> live_;
    std::vector<MealPlan> rows_;

    SubPageScaffold* scaffold_;
    QLineEdit* field_;
    platform::ui::IconButton* searchButton_;
    ProgressSpinner* spinner_;
    MealRecommendations* recommendations_;
    QWidget* resultBox_;
    QVBoxLayout* resultLayout_;
    ThemedLabel* notFound_ = nullptr;
    ThemedLabel* problem_ = nullptr;
    ThemedLabel* echo_ = nullptr;
    QList<ActionChip*> suggestionChips_;
    QList<MealSuggestionCard*> resultCards_;
    QWidget* dailyBox_;
    QVBoxLayout* dailyLayout_;
    QList<MealSuggestionCard*> dailyCards_;
    ThemedLabel* dailyOffline_ = nullptr;
    MealPlanGrid* grid_;
    platform::LifetimeGuard guard_;
};

}  // namespace plenora
