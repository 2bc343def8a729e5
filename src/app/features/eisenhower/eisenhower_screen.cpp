/*
 * Builds the priority-matrix page: four quadrant cards in a two-by-two grid, a "Para mañana" list
 * and a save button, inside a sub-page scaffold whose way back leads to "/calendario/diario". All
 * task text lives in EisenhowerScreenState. addTo and addParaManana prompt for a task, append it
 * to the state, set unsaved_ and call refresh, which passes each quadrant's list to its card and
 * adds label rows only for newly added "Para mañana" tasks. save writes both as JSON into the day
 * plan chosen by saveDay, in the selected year and the month last reported by
 * selectedMonthProvider, and then clears unsaved_. unsaved_ is read by the scaffold through
 * setUnsavedWork.
 */
#include "features/eisenhower/eisenhower_screen.h"

#include "core/providers/date_providers.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "core/utils/calendar_utils.h"
#include "data/repositories/daily_plan_repository.h"
#include "features/eisenhower/quadrant_card.h"
#include "features/goals/journal_widgets.h"
#include "platform/async/log_failure.h"
#include "platform/system/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/single_flight.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/sub_page_scaffold.h"
#include "shared/widgets/scroll_column.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace plenora {

using platform::OrderedJson;

namespace {

// Builds a JSON array of strings, converted with toStdString, in list order. An empty list gives
// an empty array, not null.
OrderedJson textArray(const QStringList& texts)
{
    OrderedJson a = OrderedJson::array();
    for (const QString& t : texts) {
        a.push_back(t.toStdString());
    }
    return a;
}

// The four quadrant cards in two columns, each cell 1.1 times as wide as it is high; its height
// follows its width. The height is reckoned from the width the page would have without its
// scroll bar, so that the bar coming or going does not change it (which would bring the bar
// back or take it away again, without end).
class QuadrantGrid : public QWidget {
public:
    // Starts at the height for a 400-pixel width until the first resize works out the real one:
    // cellHeight(400) = int(194 / 1.1) = 176, so the height is 2 * 176 + 12 = 364.
    explicit QuadrantGrid(QScrollArea* scroll, QWidget* parent = nullptr) : QWidget(parent), scroll_(scroll)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(heightFor(400));
    }

    void addCard(QWidget* card)
    {
        // The cards are placed by hand in resizeEvent rather than by a layout, so only reparenting
        // and recording them is needed here.
        card->setParent(this);
        cards_.append(card);
    }

    static int heightFor(int w) { return 2 * cellHeight(w) + kSpacing; }

    static constexpr int kSpacing = 12;
    static constexpr double kAspect = 1.1;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Each cell is half of what remains after one gap. For example, a width of 600 gives cells
        // 294 wide. Once the height has settled at heightFor(600) = 546, each cell is (546 - 12) /
        // 2 = 267 high.
        const int w = (width() - kSpacing) / 2;
        const int h = (height() - kSpacing) / 2;
        for (qsizetype i = 0; i < cards_.size(); ++i) {
            // Index 0 goes top-left, 1 top-right, 2 bottom-left and 3 bottom-right, which follows
            // the order of eisenhowerQuadrants().
            const int col = int(i % 2);
            const int row = int(i / 2);
            cards_[i]->setGeometry(col * (w + kSpacing), row * (h + kSpacing), w, h);
        }
        // Set after this event: the layout then places the page again.
        QTimer::singleShot(0, this, [this] {
            // Setting the height only when it differs avoids a fresh resize when it is already
            // right, which ends the cycle of resizes.
            const int wanted = heightFor(barlessWidth());
            if (height() != wanted) {
                setFixedHeight(wanted);
            }
        });
    }

private:
    int barlessWidth() const
    {
        // scroll_ is a QPointer, so once the scroll area is gone the grid falls back to its own
        // width.
        const QScrollBar* bar = scroll_ ? scroll_->verticalScrollBar() : nullptr;
        // Adds the bar's width back while the bar is visible, so the reckoned width is the same
        // whether or not the bar shows.
        return width() + (bar && bar->isVisible() ? bar->width() : 0);
    }
    // The cell width is divided by the aspect after the integer halving. The max keeps the height
    // at least 1 for very narrow widths: a width of 13 gives (1) / 2 = 0, which becomes 1.
    static int cellHeight(int w) { return std::max(1, int(double((w - kSpacing) / 2) / kAspect)); }
    QPointer<QScrollArea> scroll_;
    QList<QWidget*> cards_;
};

// The icon is drawn in ink for the "filled" kind and in a darker lavender otherwise. An empty icon
// name leaves the button text-only.
QPushButton* button(const QString& text, const QString& kind, const QString& icon)
{
    auto* b = new QPushButton(text);
    b->setProperty("kind", kind);
    b->setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty()) {
        b->setIcon(platform::ui::IconLoader::icon(icon, kind == QLatin1String("filled") ? AppColors::ink : AppColors::lavender.darker(140), 18));
        b->setIconSize(QSize(18, 18));
    }
    return b;
}

}  // namespace

// This order sets the grid positions, the order of cards_, the order of matrix_ and the order of
// the JSON keys.
const std::array<QuadrantInfo, 4>& eisenhowerQuadrants()
{
    static const std::array<QuadrantInfo, 4> quadrants = {{
        {QStringLiteral("hacer"), QStringLiteral("Hacer"), AppColors::mint},
        {QStringLiteral("delegar"), QStringLiteral("Delegar"), AppColors::lavender},
        {QStringLiteral("programar"), QStringLiteral("Programar"), AppColors::peach},
        {QStringLiteral("eliminar"), QStringLiteral("Eliminar"), AppColors::blush},
    }};
    return quadrants;
}

// --- EisenhowerScreenState -------------------------------------------------------------------

EisenhowerScreenState::EisenhowerScreenState()
{
    // matrix_ is built in quadrant order, so matrix_[i] lines up with cards_[i] in refresh.
    for (const QuadrantInfo& q : eisenhowerQuadrants()) {
        matrix_.emplace_back(q.key, QStringList());
    }
    // Every new state starts with this one task in the first quadrant, "hacer".
    matrix_[0].second << QStringLiteral("Revisar metas del mes");
}

// A linear search by key. An unknown key returns a shared static empty list, so the returned
// reference always stays valid.
const QStringList& EisenhowerScreenState::tasksOf(const QString& key) const
{
    static const QStringList none;
    for (const auto& [k, tasks] : matrix_) {
        if (k == key) {
            return tasks;
        }
    }
    return none;
}

// An unknown key is ignored without error. Duplicate and empty tasks are appended like any others.
void EisenhowerScreenState::appendTo(const QString& key, const QString& task)
{
    for (auto& [k, tasks] : matrix_) {
        if (k == key) {
            tasks << task;
            return;
        }
    }
}

void EisenhowerScreenState::appendParaManana(const QString& task) { paraManana_ << task; }

OrderedJson EisenhowerScreenState::matrixJson() const
{
    // Keys are inserted in matrix_ order, and OrderedJson keeps that order in the output.
    OrderedJson o = OrderedJson::object();
    for (const auto& [key, tasks] : matrix_) {
        o[key.toStdString()] = textArray(tasks);
    }
    return o;
}

OrderedJson EisenhowerScreenState::paraMananaJson() const { return textArray(paraManana_); }

int EisenhowerScreenState::saveDay(int year, int month0, const QDate& today)
{
    // Clamps today's day number to the month's length. For example, on the 31st, a month of 30
    // days gives 30, and a month of 31 days gives 31.
    return std::min(today.day(), CalendarUtils::daysInMonth(year, month0));
}

// --- EisenhowerScreen ------------------------------------------------------------------------

EisenhowerScreen::EisenhowerScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("EisenhowerScreen"));

    // The scroll area is kept so that QuadrantGrid can read its vertical bar.
    const auto [scroll, page, column] = makeScrollColumn(QMargins(20, 8, 20, 24), 16);

    column->addWidget(new ScriptHeading(QStringLiteral("Priorización"), QStringLiteral("Hacer · Delegar · Programar · Eliminar")));

    auto* grid = new QuadrantGrid(scroll);
    for (const QuadrantInfo& q : eisenhowerQuadrants()) {
        const QString key = q.key;
        // The key is copied into the lambda, so each card's add action appends to its own
        // quadrant. The initial tasks come from the seeded state.
        auto* card = new QuadrantCard(q.title, q.color, state_.tasksOf(key), [this, key] {
            platform::logFailure(addTo(key), QStringLiteral("eisenhower"));
        });
        grid->addCard(card);
        cards_.append(card);
    }
    column->addWidget(grid);

    auto* tomorrow = new QWidget();
    auto* tomorrowColumn = new QVBoxLayout(tomorrow);
    tomorrowColumn->setContentsMargins(0, 0, 0, 0);
    tomorrowColumn->setSpacing(4);
    tomorrowColumn->addWidget(new ThemedLabel(QStringLiteral("Para mañana"), &AppTypography::titleMedium));
    // refresh hides this box while the list is empty.
    paraMananaBox_ = new QWidget();
    paraMananaLayout_ = new QVBoxLayout(paraMananaBox_);
    paraMananaLayout_->setContentsMargins(0, 4, 0, 4);
    paraMananaLayout_->setSpacing(6);
    tomorrowColumn->addWidget(paraMananaBox_);
    addParaManana_ = button(QStringLiteral("Añadir tarea"), QStringLiteral("text"), QStringLiteral("add"));
    addParaManana_->setObjectName(QStringLiteral("eisenhowerAddTomorrow"));
    connect(addParaManana_, &QPushButton::clicked, this,
            [this] { platform::logFailure(addParaManana(), QStringLiteral("eisenhower")); });
    tomorrowColumn->addWidget(addParaManana_, 0, Qt::AlignLeft);
    column->addWidget(new GlassCard(tomorrow));

    save_ = button(QStringLiteral("Guardar plan"), QStringLiteral("filled"), QString());
    save_->setObjectName(QStringLiteral("eisenhowerSave"));
    save_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One save a click; a click while the plan is being written is ignored.
    (new platform::ui::SingleFlight(save_))->bind(save_, [this] { return save(); });
    column->addWidget(save_);
    column->addStretch(1);

    // The scaffold wraps the scroll area and returns to the daily plan route, the same route
    // installBackKeys uses below.
    scaffold_ = new SubPageScaffold(QStringLiteral("Eisenhower"), scroll, QStringLiteral("/calendario/diario"));
    // The lambda reads unsaved_ at the moment it is called, so it reflects the latest add or save.
    scaffold_->setUnsavedWork([this] { return unsaved_; });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    installBackKeys(this, QStringLiteral("/calendario/diario"));

    // month_ follows the selected month, and save uses whatever value it holds at the time of the
    // save.
    container_.listen(selectedMonthProvider, this, [this](const int& month) { month_ = month; }, true);
    refresh();
}

void EisenhowerScreen::refresh()
{
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        // Relies on cards_ and matrix() sharing the quadrant order. Each call replaces a card's
        // whole task list.
        cards_[i]->setTasks(state_.matrix()[size_t(i)].second);
    }
    const QStringList& tasks = state_.paraManana();
    // Only rows beyond those already built are created, since the "Para mañana" list only grows.
    // Existing rows are left as they are.
    for (qsizetype i = paraMananaRows_.size(); i < tasks.size(); ++i) {
        auto* row = new ThemedLabel(tasks[i], &AppTypography::bodyMedium, paraMananaBox_);
        row->setWordWrap(true);
        paraMananaLayout_->addWidget(row);
        paraMananaRows_.append(row);
    }
    // The box is hidden until the first task is added.
    paraMananaBox_->setVisible(!tasks.isEmpty());
}

QStringList EisenhowerScreen::paraMananaLines() const
{
    QStringList out;
    for (const ThemedLabel* l : paraMananaRows_) {
        out << l->text();
    }
    return out;
}

QCoro::Task<std::optional<QString>> EisenhowerScreen::promptTask()
{
    // A dialog with one text field labelled "Tarea" and two actions. Only "OK" carries the value
    // true.
    QCoro::Task<std::optional<platform::ui::FormAnswer>> asked = platform::ui::promptText(
        this, QString(), {QString(), QStringLiteral("Tarea"), QString(), false},
        {{QStringLiteral("Cancelar"), false}, {QStringLiteral("OK"), true}});
    const std::optional<platform::ui::FormAnswer> answer = co_await std::move(asked);
    // The result is empty when the dialog is dismissed (no answer) or when "Cancelar" (false) is
    // chosen.
    if (!answer || !answer->action.toBool()) {
        co_return std::nullopt;
    }
    // value(0) yields an empty string if the answer holds no text, so "OK" with nothing typed
    // gives an empty task.
    co_return answer->texts.value(0);
}

QCoro::Task<void> EisenhowerScreen::addTo(QString key)
{
    // The dialog is awaited, so the page may be gone afterwards. In that case nothing is appended,
    // and refresh is not called on a destroyed widget.
    QPointer<EisenhowerScreen> self(this);
    const std::optional<QString> task = co_await promptTask();
    if (!self || !task) {
        co_return;
    }
    state_.appendTo(key, *task);
    unsaved_ = true;
    refresh();
}

QCoro::Task<void> EisenhowerScreen::addParaManana()
{
    QPointer<EisenhowerScreen> self(this);
    const std::optional<QString> task = co_await promptTask();
    if (!self || !task) {
        co_return;
    }
    state_.appendParaManana(*task);
    unsaved_ = true;
    refresh();
}

QCoro::Task<void> EisenhowerScreen::save()
{
    QPointer<EisenhowerScreen> self(this);
    std::shared_ptr<DailyPlanRepository> repository = container_.read(dailyPlanRepositoryProvider);
    const int year = container_.read(selectedYearProvider);
    // The day comes from the current clock date, clamped by saveDay to the selected year and
    // month.
    const int day = EisenhowerScreenState::saveDay(year, month_, platform::Clock::now().date());
    DailyPlanRepository::PlanChanges changes;
    changes.eisenhower = state_.matrixJson();
    changes.paraManana = state_.paraMananaJson();
    // If the page is destroyed while the write is awaited, the flag reset and the confirmation are
    // skipped.
    co_await repository->savePlan(day, month_, std::move(changes));
    if (self) {
        self->unsaved_ = false;
        // The snack bar is shown only once savePlan has finished.
        platform::ui::SnackBar::show(self, QStringLiteral("Plan guardado"), platform::ui::kSnackBarDuration);
    }
}

}  // namespace plenora
