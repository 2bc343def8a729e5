#pragma once

#include "data/app_database.h"
#include "features/budget/titled_amount_dialog.h"
#include "platform/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace plenora {

class ActionChip;
class BudgetRepository;
class GlassCard;
class LazyColumn;
class SubPageScaffold;
class ThemedLabel;

// An amount as the small-expense page shows it: rounded to a whole number, halves away from
// zero (35.7 reads 36).
QString gastosHormigaAmount(double amount);

// The small expenses of the selected month outside the budget sheet: the quick chips, a dialog
// for any other expense, the month's total and one line per small expense (both forms). It
// keeps no data of its own: what it lists comes from the month's live list, and it follows the
// selected month and the current user.
class GastosHormigaScreen : public QWidget {
    Q_OBJECT

public:
    explicit GastosHormigaScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    // Adds a small expense to the month selected now and confirms it with a snack bar (title,
    // " · $" and the whole amount). A failed write is said by the program's write notice.
    QCoro::Task<void> addQuick(QString title, double amount);
    // Asks for an expense of the user's own wording ("Gasto hormiga") and adds it when the
    // dialog gave a title and an amount; the dialog stays open until it is stored.
    QCoro::Task<void> addCustom();

    // One listed expense, of those made so far (the lines are made as the list scrolls near
    // them).
    struct Line {
        GlassCard* card;
        ThemedLabel* ant;
        ThemedLabel* title;
        ThemedLabel* amount;
    };

    int shownMonth() const { return month_; }
    SubPageScaffold* scaffold() const { return scaffold_; }
    const QList<ActionChip*>& chips() const { return chips_; }
    ThemedLabel* totalLabel() const { return total_; }
    const QList<Line>& lines() const { return lines_; }
    ThemedLabel* emptyText() const { return emptyText_; }
    bool isEmptyShown() const;

private:
    static QCoro::Task<void> addTo(QPointer<GastosHormigaScreen> self, std::shared_ptr<BudgetRepository> repository,
                                   int month, TitledAmount value);
    void follow();
    void showEntries(const std::vector<BudgetEntry>& entries);
    QWidget* makeLine(const BudgetEntry& entry);

    platform::ProviderContainer& container_;
    int month_ = -1;
    std::optional<std::uint64_t> listener_;

    SubPageScaffold* scaffold_;
    QList<ActionChip*> chips_;
    ThemedLabel* total_;
    LazyColumn* linesBox_;
    std::vector<BudgetEntry> small_;
    QList<Line> lines_;
    GlassCard* emptyCard_;
    ThemedLabel* emptyText_;
};

}  // namespace plenora
