/*
 * Implements the goal map. GoalsScreenState holds the category filter and the pure rules for what
 * shows, AddGoalSheet collects a title and category for a new goal, and GoalsScreen ties them
 * together. The screen watches a live goal query into goals_. Every change of data or filter goes
 * through refresh, which resyncs the chip selection, rebuilds all goal cards and picks between the
 * list and the empty box. Chips, the toolbar action, the FAB and the empty-state button all open
 * the add sheet, and the starting category comes from categoryForNew.
 */
#include "features/goals/goals_screen.h"

#include "core/providers/router_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/decorated_field.h"
#include "core/theme/themed_label.h"
#include "data/repositories/goal_repository.h"
#include "features/goals/goal_colors.h"
#include "features/goals/journal_widgets.h"
#include "platform/async/log_failure.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/brightness.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_button.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/single_flight.h"
#include "shared/live_list.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/lavender_fab.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/scroll_column.h"
#include "shared/widgets/sub_page_scaffold.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plenora {

namespace {

// The small colour bar of a goal card: 8 × 48, corners of radius 4.
class ColorBar : public QWidget {
public:
    explicit ColorBar(const QColor& color, QWidget* parent = nullptr) : QWidget(parent), color_(color)
    {
        // A fixed size keeps the bar's shape whatever height the card grows to.
        setFixedSize(8, 48);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }

private:
    QColor color_;
};

// Tags the button with the kind property "filled"; an empty icon name leaves it text-only, as the
// sheet's save button is.
QPushButton* filledButton(const QString& text, const QString& icon)
{
    auto* b = new QPushButton(text);
    b->setProperty("kind", QStringLiteral("filled"));
    b->setCursor(Qt::PointingHandCursor);
    if (!icon.isEmpty()) {
        b->setIcon(platform::ui::IconLoader::icon(icon, AppColors::ink, 18));
        b->setIconSize(QSize(18, 18));
    }
    return b;
}

}  // namespace

// --- GoalsScreenState ------------------------------------------------------------------------

std::vector<Goal> GoalsScreenState::shownGoals(const std::vector<Goal>& goals) const
{
    // Without a filter the whole list comes back as a copy, in the caller's order.
    if (!filter) {
        return goals;
    }
    std::vector<Goal> shown;
    for (const Goal& g : goals) {
        // A goal without a category never matches, so it shows only under Todas; the comparison is
        // exact and case-sensitive.
        if (g.category() && *g.category() == *filter) {
            shown.push_back(g);
        }
    }
    return shown;
}

void GoalsScreenState::toggleFilter(const QString& category)
{
    // Tapping the active chip again clears the filter, and tapping another replaces it, so at most
    // one category filters at a time.
    if (filter && *filter == category) {
        filter.reset();
    } else {
        filter = category;
    }
}

QString GoalsScreenState::categoryForNew(const std::optional<QString>& initialCategory) const
{
    if (initialCategory) {
        return *initialCategory;
    }
    if (filter) {
        return *filter;
    }
    // The fallback is the first entry of goalCategories.
    return goalCategories()[0].label;
}

QString GoalsScreenState::emptyFilterText(const QString& filter)
{
    // With filter "Salud" this reads «No hay metas en «Salud».».
    return QStringLiteral("No hay metas en «") + filter + QStringLiteral("».");
}

QString GoalsScreenState::emptyFilterButton(const QString& filter) { return QStringLiteral("Añadir meta de ") + filter; }

// --- AddGoalSheet ----------------------------------------------------------------------------

AddGoalSheet::AddGoalSheet(platform::ProviderContainer& container, const QString& category, QWidget* parent)
    : QWidget(parent), container_(container), category_(category)
{
    setObjectName(QStringLiteral("AddGoalSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(16);
    column->addWidget(new ThemedLabel(QStringLiteral("Nueva meta"), &AppTypography::titleLarge));

    title_ = new QLineEdit();
    title_->setObjectName(QStringLiteral("goalTitle"));
    column->addWidget(new DecoratedField(title_, QStringLiteral("Ej. Correr 5 km, ahorrar para viaje…")));

    categories_ = new QComboBox();
    categories_->setObjectName(QStringLiteral("goalCategory"));
    {
        // The drop-down in the look of the sheet's text field.
        const bool dark = isDark(platform::ui::applicationBrightness());
        // Brightness is read once, at construction, so the colours stay as they were when the
        // sheet opened.
        categories_->setStyleSheet(
            QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 16px; "
                           "padding: 10px 16px; min-height: 20px; }"
                           "QComboBox::drop-down { border: none; width: 32px; }"
                           "QComboBox::down-arrow { image: url(%4); width: 20px; height: 20px; }")
                .arg((dark ? AppColors::nightField : AppColors::sand).name(), (dark ? AppColors::cream : AppColors::ink).name(),
                     AppColors::lavender.name(),
                     platform::ui::IconLoader::sourcePath(QStringLiteral("keyboard_arrow_down"))));
        categories_->setCursor(Qt::PointingHandCursor);
    }
    for (const GoalCategory& c : goalCategories()) {
        categories_->addItem(c.label);
    }
    // findText gives -1 when category_ equals none of the listed labels.
    const int preset = categories_->findText(category_);
    if (preset >= 0) {
        categories_->setCurrentIndex(preset);
    } else {
        // A category outside the list stays the choice until the user picks one.
        categories_->setCurrentIndex(-1);
        categories_->setPlaceholderText(category_);
    }
    // An empty text, as with no item selected, is ignored, so category_ is never blanked; any real
    // pick replaces it.
    connect(categories_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) {
            category_ = text;
        }
    });
    column->addWidget(categories_);

    save_ = filledButton(QStringLiteral("Guardar"), QString());
    save_->setObjectName(QStringLiteral("goalSave"));
    column->addWidget(save_);
    column->addStretch(1);
    // The callback reads the repository and category_ when it runs, so a category changed after
    // the sheet opened is the one stored.
    submit_ = new platform::ui::TitleSubmit(title_, save_, [this](const QString& title) {
        return store(container_.read(goalRepositoryProvider), title, category_);
    });
    submit_->addControl(categories_);
}

// Static, with arguments by value, so the coroutine frame keeps its own title, category and
// shared_ptr while suspended instead of referring into the sheet.
QCoro::Task<void> AddGoalSheet::store(std::shared_ptr<GoalRepository> repository, QString title, QString category)
{
    co_await repository->addGoal(title, {.category = category, .imageUrl = std::nullopt});
}

// --- GoalsScreen -----------------------------------------------------------------------------

GoalsScreen::GoalsScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("GoalsScreen"));

    const auto [scroll, page, column] = makeScrollColumn(QMargins(20, 8, 20, 96), 16);

    auto* intro = new ThemedLabel(QStringLiteral("Vision board atemporal por categorías"), &AppTypography::bodyMedium);
    intro->setWordWrap(true);
    column->addWidget(intro);

    // The way to the vision board.
    auto* visionRow = new QWidget();
    auto* visionLayout = new QHBoxLayout(visionRow);
    visionLayout->setContentsMargins(0, 0, 0, 0);
    visionLayout->setSpacing(12);
    auto* visionText = new QVBoxLayout();
    visionText->setSpacing(4);
    visionText->addWidget(new ThemedLabel(QStringLiteral("Vision Board anual"), &AppTypography::titleMedium));
    auto* visionLine = new ThemedLabel(QStringLiteral("Tablero de corcho con fotos, frases y stickers"),
                                       &AppTypography::bodySmall);
    visionLine->setWordWrap(true);
    visionText->addWidget(visionLine);
    visionLayout->addLayout(visionText, 1);
    visionLayout->addWidget(new IconGlyph(QStringLiteral("arrow_forward_ios"), AppColors::inkMuted, 18));
    // The router is read at tap time, and the tap pushes the vision-board route.
    visionCard_ = new GlassCard(visionRow, {.onTap = [this] {
                                               container_.read(routerProvider)->push(QStringLiteral("/vision-board"));
                                           }});
    visionCard_->setObjectName(QStringLiteral("goalsVisionBoardCard"));
    visionCard_->setCursor(Qt::PointingHandCursor);
    column->addWidget(visionCard_);

    // The category chips.
    auto* chipBox = new QWidget();
    auto* flow = new platform::ui::FlowLayout(chipBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Todas is appended first, and refresh relies on chips_.first() being this chip.
    auto* all = new PastelChip(QStringLiteral("Todas"), AppColors::lavender, true, [this] { selectAll(); });
    flow->addWidget(all);
    chips_.append(all);
    for (const GoalCategory& c : goalCategories()) {
        const QString label = c.label;
        // label is captured by value, so each chip's lambda keeps its own category.
        auto* chip = new PastelChip(label, c.color, false, [this, label] { tapCategory(label); });
        flow->addWidget(chip);
        chips_.append(chip);
    }
    column->addWidget(chipBox);

    // The goal cards, and what shows without any.
    listBox_ = new QWidget();
    listLayout_ = new QVBoxLayout(listBox_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(12);
    column->addWidget(listBox_);

    emptyBox_ = new QWidget();
    auto* emptyColumn = new QVBoxLayout(emptyBox_);
    emptyColumn->setContentsMargins(0, 24, 0, 0);
    emptyColumn->setSpacing(16);
    emptyText_ = new ThemedLabel(QString(), &AppTypography::bodyMedium);
    emptyText_->setObjectName(QStringLiteral("goalsEmptyText"));
    emptyText_->setWordWrap(true);
    emptyText_->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(emptyText_);
    emptyButton_ = filledButton(QString(), QStringLiteral("add"));
    emptyButton_->setObjectName(QStringLiteral("goalsEmptyButton"));
    // With no goals at all it adds with no preset. When a filter hides every goal it presets the
    // filter. With goals and no filter the box is hidden, so neither branch is needed.
    connect(emptyButton_, &QPushButton::clicked, this, [this] {
        if (goals_.empty()) {
            showAddGoal();
        } else if (state_.filter) {
            showAddGoal(*state_.filter);
        }
    });
    emptyColumn->addWidget(emptyButton_, 0, Qt::AlignHCenter);
    column->addWidget(emptyBox_);
    column->addStretch(1);

    addAction_ = new platform::ui::IconButton(QStringLiteral("add"), QStringLiteral("Añadir meta"));
    addAction_->setObjectName(QStringLiteral("goalsAddAction"));
    connect(addAction_, &QAbstractButton::clicked, this, [this] { showAddGoal(); });
    fab_ = new LavenderFab(QStringLiteral("add"), QStringLiteral("Añadir meta"));
    fab_->setObjectName(QStringLiteral("goalsFab"));
    connect(fab_, &QAbstractButton::clicked, this, [this] { showAddGoal(); });

    scaffold_ = new SubPageScaffold(QStringLiteral("Mapa de metas"), scroll, QStringLiteral("/"),
                                    {.actions = {addAction_}, .floatingActionButton = fab_});
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    installBackKeys(this, QStringLiteral("/"));

    // A new user means a new repository: its list replaces the old one.
    container_.listen(goalRepositoryProvider, this, [this](const std::shared_ptr<GoalRepository>&) { openQuery(); });
    // Running refresh here sets the chips and the empty box even before the live list reports.
    openQuery();
    refresh();
}

GoalsScreen::~GoalsScreen() = default;

void GoalsScreen::openQuery()
{
    // Assigning query_ releases the previous query, so a new repository's list fully replaces the
    // old one.
    query_ = container_.read(goalRepositoryProvider)->watchGoals();
    // A read error shows as no goals.
    showLiveList(*query_, this, goals_, OnListError::clear, [this] { refresh(); });
}

// isHidden reads the widget's own hide flag, so this holds even while the screen itself is not
// visible.
bool GoalsScreen::isEmptyShown() const { return !emptyBox_->isHidden(); }

void GoalsScreen::selectAll()
{
    state_.filter.reset();
    refresh();
}

void GoalsScreen::tapCategory(const QString& category)
{
    // The sheet opens even when this tap clears the filter, because the tapped category is passed
    // explicitly to categoryForNew.
    state_.toggleFilter(category);
    refresh();
    showAddGoal(category);
}

void GoalsScreen::showAddGoal(std::optional<QString> initialCategory)
{
    // runAddSheet is a coroutine whose task goes to logFailure, so this returns while the sheet is
    // still open.
    platform::logFailure(runAddSheet(state_.categoryForNew(initialCategory)), QStringLiteral("goals"));
}

QCoro::Task<void> GoalsScreen::runAddSheet(QString category)
{
    auto* sheet = new AddGoalSheet(container_, category);
    co_await platform::ui::BottomSheet::show(this, sheet, {0.45, 0.35, 0.9});
}

void GoalsScreen::refresh()
{
    for (PastelChip* chip : chips_) {
        // Todas is selected only without a filter, and each category chip only when its label
        // equals the filter.
        const bool isAll = chip == chips_.first();
        chip->setSelected(isAll ? !state_.filter : (state_.filter && *state_.filter == chip->label()));
    }

    // Old cards are hidden at once and deleted by deleteLater once control is back in the event
    // loop, rather than inside this call.
    for (const Card& c : cards_) {
        c.card->hide();
        c.card->deleteLater();
    }
    cards_.clear();

    const std::vector<Goal> shown = state_.shownGoals(goals_);
    for (const Goal& g : shown) {
        auto* row = new QWidget();
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        // The colour comes from the title's hash, not the category, so renaming a goal can change
        // its bar colour.
        const QColor color = goalCardColor(g.title());
        auto* bar = new ColorBar(color);
        layout->addWidget(bar, 0, Qt::AlignVCenter);
        auto* text = new QVBoxLayout();
        text->setSpacing(2);
        auto* title = new ThemedLabel(g.title(), &AppTypography::titleMedium);
        title->setWordWrap(true);
        text->addWidget(title);
        ThemedLabel* category = nullptr;
        if (g.category()) {
            category = new ThemedLabel(*g.category(), &AppTypography::bodySmall);
            text->addWidget(category);
        }
        layout->addLayout(text, 1);
        // Parented to listBox_ and placed in listLayout_; the next refresh hides it and deletes
        // it.
        auto* card = new GlassCard(row, {}, listBox_);
        listLayout_->addWidget(card);
        cards_.append({card, bar, color, title, category});
    }
    listBox_->setVisible(!shown.empty());

    // With no goals at all, the no-goals texts apply whatever the filter. With goals and a filter,
    // the filter texts apply. With goals and no filter the texts stay unchanged, as the box is
    // hidden then.
    if (goals_.empty()) {
        emptyText_->setText(GoalsScreenState::noGoalsText());
        emptyButton_->setText(GoalsScreenState::noGoalsButton());
    } else if (state_.filter) {
        emptyText_->setText(GoalsScreenState::emptyFilterText(*state_.filter));
        emptyButton_->setText(GoalsScreenState::emptyFilterButton(*state_.filter));
    }
    // The list and the empty box are never both visible: at most one shows after each refresh.
    emptyBox_->setVisible(shown.empty());
}

}  // namespace plenora
