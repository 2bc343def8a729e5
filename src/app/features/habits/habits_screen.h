#pragma once

#include "data/app_database.h"
#include "platform/sql/live_query.h"
#include "features/habits/new_habit_dialog.h"
#include "platform/state/provider.h"

#include <QColor>
#include <QDateTime>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace plenora {

class GlassCard;
class HabitRepository;
class HabitWeekRow;
class PastelChip;
class ProgressRing;
class ThemedLabel;

namespace platform::ui {
class IconButton;
}

// One habit type of the page: its storage key, its label and its chip colour.
struct HabitTypeInfo {
    QString key;
    QString label;
    QColor color;
};

// The page's habit types, in chip and drop-down order.
const std::array<HabitTypeInfo, 3>& habitTypes();
// The label of a type key (the key itself when unknown).
QString habitTypeLabel(const QString& key);

// The page's own state: the selected type, and the pure rules of what it shows.
class HabitsScreenState {
public:
    QString selectedType = QStringLiteral("daily");

    // Whether a habit of the given stored type is listed under the selected key ("checkbox",
    // the storage default, counts as "daily").
    static bool listedUnder(const QString& habitType, const QString& selectedKey);
    // The habits listed under the selected key, in the given order.
    static std::vector<Habit> shownHabits(const std::vector<Habit>& habits, const QString& selectedKey);
    // The seven ticks (Monday to Sunday) of one habit in the week's logs.
    static QList<bool> ticksOf(const QString& habitId, const std::vector<HabitLog>& logs);
    // The completed logs of the shown habits over seven per habit, clamped to 0..1 (0 without
    // habits). Logs are counted, not distinct days.
    static double calcProgress(const std::vector<Habit>& shown, const std::vector<HabitLog>& logs);
    // A "#RRGGBB" text as an opaque colour; mint for none or a text that does not read.
    static QColor parseColor(const std::optional<QString>& color);
};

// The weekly habit grid: the habits of one type, with one row of seven days each, the week's
// progress ring, the type chips and the dialog that adds a habit.
class HabitsScreen : public QWidget {
    Q_OBJECT

public:
    explicit HabitsScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);
    ~HabitsScreen() override;

    const HabitsScreenState& state() const { return state_; }
    // Makes a type key the selected one and rebuilds the page.
    void selectType(const QString& key);
    // Runs the add dialog and stores its habit; ends when stored or when the dialog closed.
    QCoro::Task<void> addHabit();

    // For tests and checks of what is shown.
    ProgressRing* ring() const { return ring_; }
    ThemedLabel* typeLabel() const { return typeLabel_; }
    ThemedLabel* countLabel() const { return countLabel_; }
    QList<PastelChip*> chips() const { return chips_; }
    QList<HabitWeekRow*> rows() const;
    ThemedLabel* emptyText() const { return emptyText_; }
    bool isEmptyShown() const;
    platform::ui::IconButton* addButton() const { return fab_; }
    platform::ui::IconButton* gamesButton() const { return games_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void openQueries();
    void refresh();
    void rebuildRows(const std::vector<Habit>& shown);
    void toggle(const QString& habitId, int day, bool value);
    static QCoro::Task<void> storeHabit(std::shared_ptr<HabitRepository> repo, NewHabitAnswer answer);

    platform::ProviderContainer& container_;
    HabitsScreenState state_;

    std::shared_ptr<platform::sql::LiveQuery<Habit>> habitsQuery_;
    std::shared_ptr<platform::sql::LiveQuery<HabitLog>> logsQuery_;
    std::vector<Habit> habits_;
    std::vector<HabitLog> logs_;
    QDateTime queryWeek_;

    QScrollArea* scroll_;
    ProgressRing* ring_;
    ThemedLabel* typeLabel_;
    ThemedLabel* countLabel_;
    QList<PastelChip*> chips_;
    QWidget* rowsBox_;
    QVBoxLayout* rowsLayout_;
    // The rows shown now, by habit id, with the title and colour they were made with.
    struct ShownRow {
        QString id;
        QString title;
        QColor color;
        HabitWeekRow* row;
    };
    QList<ShownRow> shownRows_;
    GlassCard* emptyCard_;
    ThemedLabel* emptyText_;
    platform::ui::IconButton* games_;
    platform::ui::IconButton* fab_;
};

}  // namespace plenora
