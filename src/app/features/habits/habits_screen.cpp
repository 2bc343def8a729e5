/*
 * Runs the habits page. The chips choose a habit type, and live queries on the repository feed the
 * habits and the current week's logs into habits_ and logs_, each update calling refresh().
 * refresh() filters the habits by the selected type, sets the progress ring, the labels and the
 * empty card, and then rebuildRows() either updates the tick values in place or rebuilds the rows.
 * Ticking a day writes through the repository and relies on the live logs query to bring the
 * change back. The static HabitsScreenState helpers do the filtering, the week ticks, the progress
 * and the parsing of stored colours.
 */
#include "features/habits/habits_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "data/repositories/habit_repository.h"
#include "features/habits/new_habit_dialog.h"
#include "features/habits/week_start.h"
#include "platform/router/navigator.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_button.h"
#include "shared/live_list.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/habit_week_row.h"
#include "shared/widgets/lavender_fab.h"
#include "shared/widgets/pastel_chip.h"
#include "shared/widgets/progress_ring.h"
#include "shared/widgets/script_heading.h"
#include "shared/widgets/scroll_column.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace plenora {

namespace {

// The colour parseColor() falls back to when a habit has no colour or its text does not read.
const QColor kMint = QColor::fromRgba(0xFFB8E0D2);

// An integer literal as read for colours: optional sign, then "0x" and hexadecimal digits or
// decimal digits; none when the text does not read or does not fit in 64 bits.
std::optional<quint64> readIntegerLiteral(QString text)
{
    // Surrounding spaces are dropped before the sign and prefix are examined, so " -12 " reads as
    // -12.
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    // The "0x" prefix is recognised in either case, so "0X1F" reads as hexadecimal.
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Every character is checked first because toULongLong alone would accept text that this
    // format does not allow.
    for (QChar c : text) {
        const bool ok = base == 16 ? (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'))
                                   : (c >= u'0' && c <= u'9');
        if (!ok) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, base);
    // Decimal values are limited to the signed 64-bit range, with one more allowed when negative.
    // Hexadecimal values only need to fit in 64 bits, so toULongLong's own ok flag catches their
    // overflow.
    if (!ok || (base == 10 && value > quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0))) {
        return std::nullopt;
    }
    // A negative value wraps to its two's-complement form, so "-1" gives all 64 bits set.
    return negative ? quint64(0) - value : value;
}

}  // namespace

// The order of this table is the order of the chips on the page.
const std::array<HabitTypeInfo, 3>& habitTypes()
{
    static const std::array<HabitTypeInfo, 3> types = {{
        {QStringLiteral("daily"), QStringLiteral("Diarios"), AppColors::lavender},
        {QStringLiteral("am_pm"), QStringLiteral("AM/PM"), AppColors::mint},
        {QStringLiteral("spiritual"), QStringLiteral("Espiritual"), AppColors::peach},
    }};
    return types;
}

QString habitTypeLabel(const QString& key)
{
    for (const HabitTypeInfo& t : habitTypes()) {
        if (t.key == key) {
            return t.label;
        }
    }
    // An unknown key is returned as its own label. No chip's label then equals it, so refresh()
    // leaves every chip unselected.
    return key;
}

// --- HabitsScreenState -----------------------------------------------------------------------

bool HabitsScreenState::listedUnder(const QString& habitType, const QString& selectedKey)
{
    // Habits of type "checkbox" are listed under the "daily" chip as well as those of type
    // "daily".
    return habitType == selectedKey || (selectedKey == QLatin1String("daily") && habitType == QLatin1String("checkbox"));
}

std::vector<Habit> HabitsScreenState::shownHabits(const std::vector<Habit>& habits, const QString& selectedKey)
{
    std::vector<Habit> shown;
    for (const Habit& h : habits) {
        if (listedUnder(h.habitType(), selectedKey)) {
            shown.push_back(h);
        }
    }
    return shown;
}

// Seven days from index 0. Logs that are not completed, have no day or have a day outside 0–6 are
// ignored, and several logs on the same day still give a single tick.
QList<bool> HabitsScreenState::ticksOf(const QString& habitId, const std::vector<HabitLog>& logs)
{
    QList<bool> ticks(7, false);
    for (const HabitLog& log : logs) {
        if (log.habitId() == habitId && log.completed() && log.dayOfWeek() && *log.dayOfWeek() >= 0 &&
            *log.dayOfWeek() < 7) {
            ticks[int(*log.dayOfWeek())] = true;
        }
    }
    return ticks;
}

// This is the completed logs of the shown habits divided by seven times their count. For 2 habits
// with 5 such logs the result is 5 / 14 ≈ 0.36. Logs are counted one by one rather than one per
// day, which is why the result is clamped to 1.
double HabitsScreenState::calcProgress(const std::vector<Habit>& shown, const std::vector<HabitLog>& logs)
{
    if (shown.empty()) {
        return 0;
    }
    QSet<QString> ids;
    for (const Habit& h : shown) {
        ids.insert(h.id());
    }
    const auto done = std::count_if(logs.begin(), logs.end(),
                                    [&ids](const HabitLog& l) { return l.completed() && ids.contains(l.habitId()); });
    return std::clamp(double(done) / double(shown.size() * 7), 0.0, 1.0);
}

// Only the first '#' becomes "0xFF", so "#B8E0D2" reads as 0xFFB8E0D2. Text already in the "0x…"
// form is read as it stands, and only the low 32 bits are kept.
QColor HabitsScreenState::parseColor(const std::optional<QString>& color)
{
    if (!color) {
        return kMint;
    }
    QString text = *color;
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0) {
        text.replace(hash, 1, QStringLiteral("0xFF"));
    }
    const std::optional<quint64> value = readIntegerLiteral(text);
    if (!value) {
        return kMint;
    }
    return QColor::fromRgba(QRgb(quint32(*value & 0xFFFFFFFFu)));
}

// --- HabitsScreen ----------------------------------------------------------------------------

HabitsScreen::HabitsScreen(platform::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container)
{
    setObjectName(QStringLiteral("HabitsScreen"));

    // The page lies on the window's background: nothing in the scroll area fills, and no style
    // sheet of its own (one would have every tick's repaint go through the sheet's rules).
    const auto [scroll, page, column] =
        makeScrollColumn(QMargins(20, 20, 20, 96), 16, {.host = this, .transparentSheet = false});
    // The scroll area is kept so it can be reached after the constructor returns.
    scroll_ = scroll;

    // Heading with the way to the games.
    auto* headingRow = new QHBoxLayout();
    headingRow->addWidget(new ScriptHeading(QStringLiteral("Hábitos"), QStringLiteral("Mañanas productivas · grid semanal")),
                          1);
    games_ = new platform::ui::IconButton(QStringLiteral("psychology"), QStringLiteral("Entrena tu mente"));
    games_->setObjectName(QStringLiteral("habitsGamesButton"));
    // If no Navigator is found for this widget, the click does nothing.
    connect(games_, &QAbstractButton::clicked, this, [this] {
        if (platform::Navigator* nav = platform::Navigator::of(this)) {
            nav->go(QStringLiteral("/juegos"));
        }
    });
    headingRow->addWidget(games_, 0, Qt::AlignTop);
    column->addLayout(headingRow);

    // The week's progress.
    auto* summary = new QWidget();
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(16);
    ring_ = new ProgressRing(0, 72, AppColors::lavender, QStringLiteral("Semana"), true, 6);
    summaryRow->addWidget(ring_);
    auto* summaryText = new QVBoxLayout();
    summaryText->setSpacing(4);
    typeLabel_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::titleLarge(b); });
    countLabel_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodyMedium(b); });
    summaryText->addStretch();
    summaryText->addWidget(typeLabel_);
    summaryText->addWidget(countLabel_);
    summaryText->addStretch();
    summaryRow->addLayout(summaryText, 1);
    column->addWidget(new GlassCard(summary));

    // The type chips.
    auto* chipBox = new QWidget();
    auto* chipFlow = new platform::ui::FlowLayout(chipBox, 8, 8);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    for (const HabitTypeInfo& t : habitTypes()) {
        const QString key = t.key;
        // Each chip's callback captures its own copy of the key. The chip starts selected only
        // when it matches the type already chosen.
        auto* chip = new PastelChip(t.label, t.color, key == state_.selectedType, [this, key] { selectType(key); });
        chipFlow->addWidget(chip);
        chips_.append(chip);
    }
    column->addWidget(chipBox);

    // The habit rows, and the card shown when there are none.
    rowsBox_ = new QWidget();
    rowsLayout_ = new QVBoxLayout(rowsBox_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(12);
    column->addWidget(rowsBox_);
    emptyText_ = new ThemedLabel(QString(), [](Brightness b) { return AppTypography::bodyMedium(b); });
    emptyText_->setWordWrap(true);
    emptyCard_ = new GlassCard(emptyText_);
    column->addWidget(emptyCard_);
    column->addStretch(1);

    // The button that adds a habit, floating over the page.
    fab_ = new LavenderFab(QStringLiteral("add"), QStringLiteral("Nuevo hábito"), {}, this);
    fab_->setObjectName(QStringLiteral("habits_add_fab"));
    connect(fab_, &QAbstractButton::clicked, this, [this] { addHabit(); });

    // The queries are opened before the first refresh(), so the page first shows empty lists and
    // then fills in as the queries deliver.
    openQueries();
    refresh();
}

HabitsScreen::~HabitsScreen() = default;

void HabitsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the button 16 px from the bottom-right corner. raise() keeps it above the scroll area,
    // which was created before it.
    fab_->move(width() - fab_->width() - 16, height() - fab_->height() - 16);
    fab_->raise();
}

void HabitsScreen::selectType(const QString& key)
{
    state_.selectedType = key;
    // The queries are reopened on every type change, and refresh() runs at once on the lists
    // already held, so the new filter shows without waiting for them.
    openQueries();
    refresh();
}

void HabitsScreen::openQueries()
{
    // Each build opens both lists afresh (the week may have moved on); the last lists stay
    // shown until the new ones arrive.
    const std::shared_ptr<HabitRepository> repo = container_.read(habitRepositoryProvider);
    habitsQuery_ = repo->watchHabits();
    // The week is recorded so that toggle() can tell when a tick falls in a later week than the
    // one being shown.
    queryWeek_ = weekStart();
    logsQuery_ = repo->watchLogsForWeek(queryWeek_);
    showLiveList(*habitsQuery_, this, habits_, OnListError::clear, [this] { refresh(); });
    showLiveList(*logsQuery_, this, logs_, OnListError::clear, [this] { refresh(); });
}

void HabitsScreen::refresh()
{
    // Chips are matched to the selection by label rather than by key.
    const std::vector<Habit> shown = HabitsScreenState::shownHabits(habits_, state_.selectedType);
    const QString label = habitTypeLabel(state_.selectedType);
    for (PastelChip* chip : chips_) {
        chip->setSelected(chip->label() == label);
    }
    ring_->setProgress(HabitsScreenState::calcProgress(shown, logs_));
    typeLabel_->setText(label);
    countLabel_->setText(QString::number(shown.size()) + QStringLiteral(" hábitos activos"));
    emptyText_->setText(QStringLiteral("Añade tu primer hábito ") + label + QStringLiteral(" con +"));
    // Exactly one of the empty card and the rows box is visible at a time.
    emptyCard_->setVisible(shown.empty());
    rowsBox_->setVisible(!shown.empty());
    rebuildRows(shown);
}

void HabitsScreen::rebuildRows(const std::vector<Habit>& shown)
{
    // Rows are kept while the same habits show in the same order, so a tick animates in place.
    bool same = qsizetype(shown.size()) == shownRows_.size();
    for (qsizetype i = 0; same && i < shownRows_.size(); ++i) {
        const Habit& h = shown[size_t(i)];
        same = shownRows_[i].id == h.id() && shownRows_[i].title == h.title() &&
               shownRows_[i].color == HabitsScreenState::parseColor(h.color());
    }
    if (same) {
        for (qsizetype i = 0; i < shownRows_.size(); ++i) {
            shownRows_[i].row->setValues(HabitsScreenState::ticksOf(shownRows_[i].id, logs_));
        }
        return;
    }
    for (const ShownRow& r : shownRows_) {
        // hide() takes the old row off screen at once, and deleteLater() leaves its destruction to
        // the event loop.
        r.row->hide();
        r.row->deleteLater();
    }
    shownRows_.clear();
    for (const Habit& h : shown) {
        const QString id = h.id();
        const QColor color = HabitsScreenState::parseColor(h.color());
        auto* row = new HabitWeekRow(
            h.title(), HabitsScreenState::ticksOf(id, logs_), [this, id](int day, bool value) { toggle(id, day, value); },
            color, rowsBox_);
        rowsLayout_->addWidget(row);
        shownRows_.append({id, h.title(), color, row});
    }
}

void HabitsScreen::toggle(const QString& habitId, int day, bool value)
{
    // Not awaited: the grid follows the live list of the week's logs.
    const QDateTime week = weekStart();
    // The result is not awaited. The tick shows on screen only when the logs query delivers the
    // change.
    container_.read(habitRepositoryProvider)->toggleLog(value, day, habitId, week);
    // If the week has turned over since the queries opened, they are reopened so the grid follows
    // the week that was just written to.
    if (week != queryWeek_) {
        // A new week began while the page stood: show the week the tick went to.
        openQueries();
    }
}

// The rows are returned in the order the habits are shown.
QList<HabitWeekRow*> HabitsScreen::rows() const
{
    QList<HabitWeekRow*> out;
    for (const ShownRow& r : shownRows_) {
        out.append(r.row);
    }
    return out;
}

// isHidden() reflects the setVisible() call made in refresh() even while the page itself is not on
// screen, whereas isVisible() would report false in that case.
bool HabitsScreen::isEmptyShown() const { return !emptyCard_->isHidden(); }

QCoro::Task<void> HabitsScreen::addHabit()
{
    // The repository is taken now: the container outlives every page, the page may not.
    std::shared_ptr<HabitRepository> repo = container_.read(habitRepositoryProvider);
    QCoro::Task<std::optional<NewHabitAnswer>> dialog =
        askNewHabit(this, state_.selectedType, [repo](const NewHabitAnswer& answer) { return storeHabit(repo, answer); });
    // The answer is not read here; saving happens in the callback given to the dialog.
    co_await std::move(dialog);
}

// The repository is passed in by shared pointer, so it stays alive for the whole coroutine even if
// the page is gone by then.
QCoro::Task<void> HabitsScreen::storeHabit(std::shared_ptr<HabitRepository> repo, NewHabitAnswer answer)
{
    const QString title = answer.title.trimmed();
    // Nothing is stored when the dialog was not saved or when the title is empty after trimming; a
    // title of "   " stores nothing.
    if (!answer.save || title.isEmpty()) {
        co_return;
    }
    co_await repo->addHabit(answer.type, title);
}

}  // namespace plenora
