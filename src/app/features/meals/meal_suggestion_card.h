#pragma once

#include "features/meals/meal_suggestion.h"
#include "platform/async/lifetime_guard.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace plenora {

class ActionChip;
class CachedNetworkImage;
class NetworkImageCache;
class ThemedLabel;

namespace platform::ui {
class SingleFlight;
}

// The Spanish day words of the meal plan, Monday first.
const QStringList& mealDayNames();     // "Lunes" … "Domingo"
const QStringList& mealDayLetters();   // "L" … "D"
const QStringList& mealDayShortNames();  // "Lun" … "Dom"

// One recipe in a card: its photo (72 × 72), its name, its category and cuisine, and a chip
// "+<meal type>" that asks for a day and adds the recipe to the plan, one add at a time (a press
// while the day is being picked or the add is stored is ignored). A tap elsewhere on the card
// opens the recipe's detail sheet.
class MealSuggestionCard : public QWidget {
    Q_OBJECT
public:
    using AddToPlan = std::function<QCoro::Task<void>(int dayIndex, const QString& mealType)>;

    MealSuggestionCard(MealSuggestion suggestion, AddToPlan onAddToPlan, std::optional<QString> mealType,
                       std::shared_ptr<NetworkImageCache> images, QWidget* parent = nullptr);

    const MealSuggestion& suggestion() const { return suggestion_; }
    // The card's meal type, else the suggestion's, else "Almuerzo".
    QString cardMealType() const;

    // The detail sheet (60 % of the height at first, up to 90 %).
    QCoro::Task<void> showDetail();
    // The day picker; a chosen day goes to onAddToPlan, which is awaited.
    QCoro::Task<void> pickDay();
    // Starts pickDay unless an add of this card is under way; false when it was ignored.
    bool startAdd();

    ActionChip* addChip() const { return chip_; }
    ThemedLabel* nameLabel() const { return name_; }
    ThemedLabel* labelsLine() const { return labels_; }
    CachedNetworkImage* photo() const { return photo_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class FocusRing;

    MealSuggestion suggestion_;
    AddToPlan onAddToPlan_;
    std::optional<QString> mealType_;
    std::shared_ptr<NetworkImageCache> images_;
    ActionChip* chip_;
    ThemedLabel* name_;
    ThemedLabel* labels_ = nullptr;
    CachedNetworkImage* photo_ = nullptr;
    QWidget* ring_ = nullptr;
    platform::ui::SingleFlight* adding_ = nullptr;
    platform::LifetimeGuard guard_;
};

}  // namespace plenora
