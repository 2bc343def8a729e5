#pragma once

#include "platform/state/provider.h"

#include <QColor>
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/system/ordered_json.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace plenora {

class QuadrantCard;
class SubPageScaffold;
class ThemedLabel;

// One quadrant of the matrix: its stored key, its title and its colour.
struct QuadrantInfo {
    QString key;
    QString title;
    QColor color;
};

// The quadrants, in map and grid order: "hacer", "delegar", "programar", "eliminar".
const std::array<QuadrantInfo, 4>& eisenhowerQuadrants();

// The matrix and the "Para mañana" list of one visit to the page. Every visit starts from the
// same content: "hacer" holds "Revisar metas del mes", everything else is empty. Tasks are only
// appended, exactly as typed.
class EisenhowerScreenState {
public:
    EisenhowerScreenState();

    // The quadrant lists, keyed in the order of eisenhowerQuadrants().
    const std::vector<std::pair<QString, QStringList>>& matrix() const { return matrix_; }
    const QStringList& tasksOf(const QString& key) const;
    const QStringList& paraManana() const { return paraManana_; }

    void appendTo(const QString& key, const QString& task);
    void appendParaManana(const QString& task);

    // {"hacer":[...],"delegar":[...],"programar":[...],"eliminar":[...]}, keys in this order.
    platform::OrderedJson matrixJson() const;
    // The "Para mañana" tasks as an array of texts.
    platform::OrderedJson paraMananaJson() const;

    // The day of the month a save goes to: today's day number, or the month's last day when the
    // month is shorter than that.
    static int saveDay(int year, int month0, const QDate& today);

private:
    std::vector<std::pair<QString, QStringList>> matrix_;
    QStringList paraManana_;
};

// The priority matrix: four quadrants of tasks and the tasks for tomorrow, stored into the day
// plan of today's day number in the selected month with "Guardar plan".
class EisenhowerScreen : public QWidget {
    Q_OBJECT

public:
    explicit EisenhowerScreen(platform::ProviderContainer& container, QWidget* parent = nullptr);

    const EisenhowerScreenState& state() const { return state_; }

    // The task dialog: the typed text (unchanged, possibly empty) on "OK"; none on "Cancelar" or
    // when dismissed.
    QCoro::Task<std::optional<QString>> promptTask();
    // Asks for a task and appends it to a quadrant / to "Para mañana".
    QCoro::Task<void> addTo(QString key);
    QCoro::Task<void> addParaManana();
    // Stores the matrix and the list into the day's plan, then confirms with "Plan guardado".
    QCoro::Task<void> save();

    // The month a save goes to (the selected month as of the last change).
    int month() const { return month_; }

    SubPageScaffold* scaffold() const { return scaffold_; }
    const QList<QuadrantCard*>& quadrantCards() const { return cards_; }
    QStringList paraMananaLines() const;
    QPushButton* addParaMananaButton() const { return addParaManana_; }
    QPushButton* saveButton() const { return save_; }

private:
    void refresh();

    platform::ProviderContainer& container_;
    EisenhowerScreenState state_;
    int month_ = 0;
    // Tasks were added since the page opened or was last saved: a way out asks first.
    bool unsaved_ = false;

    SubPageScaffold* scaffold_;
    QList<QuadrantCard*> cards_;
    QWidget* paraMananaBox_;
    QVBoxLayout* paraMananaLayout_;
    QList<ThemedLabel*> paraMananaRows_;
    QPushButton* addParaManana_;
    QPushButton* save_;
};

}  // namespace plenora
