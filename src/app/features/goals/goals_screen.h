#pragma once

#include "data/app_database.h"
#include "platform/sql/live_query.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace plenora {

class GlassCard;
class PastelChip;
class SubPageScaffold;
class ThemedLabel;

class GoalRepository;

namespace platform::ui {
class IconButton;
class TitleSubmit;
}

// The goal map's own state: the category filter (none: every goal), and the rules of what the
// page shows.
class GoalsScreenState {
public:
    std::optional<QString> filter;

    // The goals shown under the filter, in the list's order: all of them without a filter, else
    // those whose category is exactly the filter.
    std::vector<Goal> shownGoals(const std::vector<Goal>& goals) const;
    // A tap on a category chip: clears the filter when it was that category, else sets it.
    void toggleFilter(const QString& category);
    // The category a new goal starts with: the given one, else the filter, else "Reflexión".
    QString categoryForNew(const std::optional<QString>& initialCategory) const;

    static QString noGoalsText() { return QStringLiteral("Aún no tienes metas registradas."); }
    static QString noGoalsButton() { return QStringLiteral("Añadir mi primera meta"); }
    static QString emptyFilterText(const QString& filter);
    static QString emptyFilterButton(const QString& filter);
};

// The bottom sheet that adds a goal: a title, a category and "Guardar", which stores the goal
// (trimmed title, chosen category) once however often it is pressed, and closes the sheet once
// stored. A blank title stores nothing and keeps the sheet open; so does a failed write.
class AddGoalSheet : public QWidget {
    Q_OBJECT
public:
    AddGoalSheet(platform::ProviderContainer& container, const QString& category, QWidget* parent = nullptr);

    QString category() const { return category_; }
    QLineEdit* titleEdit() const { return title_; }
    QComboBox* categoryBox() const { return categories_; }
    QPushButton* saveButton() const { return save_; }
    platform::ui::TitleSubmit* submit() const { return submit_; }

private:
    static QCoro::Task<void> store(std::shared_ptr<GoalRepository> repository, QString title, QString category);

    platform::ProviderContainer& container_;
    QString category_;
    QLineEdit* title_;
    QComboBox* categories_;
    QPushButton* save_;
    platform::ui::TitleSubmit* submit_;
};

// "Mapa de metas": the user's goals as cards, filtered by category, the way to the vision board
// and the sheet that adds a goal.
class GoalsScreen : public QWidget {
    Q_OBJECT

public:
    explicit GoalsScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~GoalsScreen() override;

    const GoalsScreenState& state() const { return state_; }

    // Opens the add sheet (category: the given one, else the filter, else "Reflexión") and
    // returns at once.
    void showAddGoal(std::optional<QString> initialCategory = std::nullopt);
    // The chips' actions: "Todas" clears the filter; a category toggles it and opens the sheet.
    void selectAll();
    void tapCategory(const QString& category);

    // One goal card as shown.
    struct Card {
        GlassCard* card;
        QWidget* bar;
        QColor barColor;
        ThemedLabel* title;
        ThemedLabel* category;  // null without a category
    };

    SubPageScaffold* scaffold() const { return scaffold_; }
    platform::ui::IconButton* addAction() const { return addAction_; }
    platform::ui::IconButton* fab() const { return fab_; }
    GlassCard* visionBoardCard() const { return visionCard_; }
    const QList<PastelChip*>& chips() const { return chips_; }
    const QList<Card>& cards() const { return cards_; }
    bool isEmptyShown() const;
    ThemedLabel* emptyText() const { return emptyText_; }
    QPushButton* emptyButton() const { return emptyButton_; }

private:
    void openQuery();
    void refresh();
    QCoro::Task<void> runAddSheet(QString category);

    platform::ProviderContainer& container_;
    GoalsScreenState state_;
    std::shared_ptr<platform::sql::LiveQuery<Goal>> query_;
    std::vector<Goal> goals_;

    SubPageScaffold* scaffold_;
    platform::ui::IconButton* addAction_;
    platform::ui::IconButton* fab_;
    GlassCard* visionCard_;
    QList<PastelChip*> chips_;
    QWidget* listBox_;
    QVBoxLayout* listLayout_;
    QList<Card> cards_;
    QWidget* emptyBox_;
    ThemedLabel* emptyText_;
    QPushButton* emptyButton_;
};

}  // namespace plenora
