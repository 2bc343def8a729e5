/*
 * Holds the daily page's state: it makes three gratitude editors, listens to the selected-date
 * provider and loads that day's plan from the daily-plan repository through `load`. Each load is
 * tagged with a generation, so only the last one started applies its result. A load either shows
 * the loading indicator or runs quietly, and a quiet one keeps what is shown when it fails. User
 * edits (the block dialog, wellness changes, gratitude lines) first update `blocks_` or
 * `wellness_` and emit `changed`, then go through `persist`. `persist` sends the whole block list
 * plus a closure that lays only the touched wellness fields over the stored record. Static helpers
 * turn rows, dates and counts into the page's colours and Spanish labels.
 */
#include "features/calendar/daily_calendar_screen_state.h"

#include "core/providers/date_providers.h"
#include "core/providers/timeless_mode.h"
#include "core/theme/app_colors.h"
#include "core/utils/calendar_utils.h"
#include "data/repositories/budget_repository.h"
#include "data/repositories/daily_plan_repository.h"
#include "features/budget/titled_amount_dialog.h"
#include "platform/system/clock.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/single_flight.h"

#include <algorithm>
#include <array>
#include <memory>

namespace plenora {

using platform::OrderedJson;

DailyCalendarScreenState::DailyCalendarScreenState(platform::ProviderContainer& container, QWidget* view)
    : QObject(view), container_(container), view_(view)
{
    // The editors are parented to this object, so Qt deletes them with it; that is why the
    // destructor can stay defaulted.
    for (TextController*& editor : editors_) {
        editor = new TextController(QString(), this);
    }
    // The provider calls `dateChanged` on every emission, and `dateChanged` filters out a date
    // equal to the one last requested.
    container_.listen(selectedDateProvider, this, [this](const QDateTime& date) { dateChanged(date); });
    // The returned task is not awaited. The load completes on its own, and the `QPointer` in
    // `load` guards it if the state is destroyed first.
    loadDay();
}

DailyCalendarScreenState::~DailyCalendarScreenState() = default;

// --- fixed tables ------------------------------------------------------------------------------

QColor DailyCalendarScreenState::barColor(int row)
{
    static const std::array<QColor, 5> colours{AppColors::blush, AppColors::lavender, AppColors::mint, AppColors::peach,
                                               AppColors::butter};
    // Double modulo keeps negative rows in range: row -1 gives (-1 + 5) % 5 = 4 (butter), row 7
    // gives 2 (mint).
    return colours[std::size_t(((row % 5) + 5) % 5)];
}

QString DailyCalendarScreenState::weekdayName(const QDate& date)
{
    static const std::array<QString, 7> names{QStringLiteral("Lunes"),   QStringLiteral("Martes"),
                                              QStringLiteral("Miércoles"), QStringLiteral("Jueves"),
                                              QStringLiteral("Viernes"), QStringLiteral("Sábado"),
                                              QStringLiteral("Domingo")};
    // The table starts at "Lunes", so `weekdayIndex` 0 names Monday.
    return names[std::size_t(CalendarUtils::weekdayIndex(date))];
}

QString DailyCalendarScreenState::monthAbbreviation(int month0)
{
    static const std::array<QString, 12> names{
        QStringLiteral("ENE"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("ABR"),
        QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AGO"),
        QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DIC")};
    // Out-of-range months are clamped rather than rejected: 13 gives "DIC" and -1 gives "ENE".
    return names[std::size_t(std::clamp(month0, 0, 11))];
}

QString DailyCalendarScreenState::hourText(int hour)
{
    // The hour is padded to two decimal digits with '0': 6 gives "06:00", 14 gives "14:00".
    return QStringLiteral("%1:00").arg(hour, 2, 10, QChar(u'0'));
}

QString DailyCalendarScreenState::headingTitle(const QDate& date)
{
    return weekdayName(date) + u' ' + QString::number(date.day());
}

QString DailyCalendarScreenState::headingSubtitle(const QDate& date, int year, bool timeless, int cycle)
{
    // `QDate::month()` is 1-based while the table is 0-based, hence the minus one.
    const QString month = monthAbbreviation(date.month() - 1);
    if (timeless) {
        return month + QStringLiteral(" · Ciclo ") + QString::number(cycle) + QStringLiteral(" · timeboxing");
    }
    return month + u' ' + QString::number(year) + QStringLiteral(" · timeboxing");
}

double DailyCalendarScreenState::jarProgress(int blocks)
{
    // `kHourRows` is 17 (hours 6 to 22 inclusive). For example, 8 blocks give 0.47. Parsed blocks
    // may sit on hours without a row, so the count can exceed 17 and is clamped to 1.
    return std::clamp(double(blocks) / double(kHourRows), 0.0, 1.0);
}

QString DailyCalendarScreenState::jarLine(int blocks, int glasses)
{
    return QString::number(blocks) + QStringLiteral(" bloques · ") + QString::number(glasses) +
           QStringLiteral("/8 vasos");
}

DailyTimeBlocks DailyCalendarScreenState::parseBlocks(const std::optional<QString>& text)
{
    return DailyTimeBlocks::parse(text);
}

// --- loading -----------------------------------------------------------------------------------

void DailyCalendarScreenState::dateChanged(const QDateTime& date)
{
    // The full `QDateTime` is compared with the date of the last load, so re-emitting the same
    // value does not reload.
    if (date != requestedDate_) {
        loadDay();
    }
}

QCoro::Task<void> DailyCalendarScreenState::loadDay() { return load(false); }

// A reload is quiet only when a day is already shown. While loading, or after a failure, it runs
// loudly so the indicator and the retry state update.
QCoro::Task<void> DailyCalendarScreenState::reloadDay() { return load(!loading_ && !loadFailed_); }

QCoro::Task<void> DailyCalendarScreenState::load(bool quiet)
{
    // The coroutine resumes after the repository call, by which time the state may be gone; the
    // `QPointer` detects that.
    QPointer<DailyCalendarScreenState> self(this);
    // Every later load bumps `loadGeneration_`, so a slower earlier load sees a mismatch and drops
    // its result.
    const int generation = ++loadGeneration_;
    // `loadsStarted_` counts quiet reloads too.
    ++loadsStarted_;
    if (!quiet) {
        loading_ = true;
        loadFailed_ = false;
        emit changed();
    }

    const QDateTime date = container_.read(selectedDateProvider);
    // The date is recorded before the await, so a provider emission of this same date during the
    // load does not start a second one.
    requestedDate_ = date;
    // `getPlan` takes a zero-based month and the day of the month.
    const int month = date.date().month() - 1;
    const int day = date.date().day();
    std::optional<DailyPlan> plan;
    bool failed = false;
    try {
        const std::shared_ptr<DailyPlanRepository> repo = container_.read(dailyPlanRepositoryProvider);
        plan = co_await repo->getPlan(month, day);
    } catch (const std::exception& e) {
        platform::debugLog(QStringLiteral("daily page: loading %1/%2 failed: %3")
                               .arg(day)
                               .arg(month + 1)
                               .arg(failureText(e)));
        failed = true;
    }
    // No state is touched before this check, because `this` may be destroyed or superseded.
    if (!self || generation != loadGeneration_) {
        co_return;  // the page has closed, or a later load took over
    }
    if (failed) {
        // A quiet failure leaves `loading_`, `loadFailed_` and the shown day untouched, and emits
        // nothing.
        if (quiet) {
            co_return;  // the page keeps what it shows
        }
        loadFailed_ = true;
        loading_ = false;
        emit changed();
        co_return;
    }
    // A day without a stored plan parses `nullopt` and shows no blocks.
    blocks_ = parseBlocks(plan ? plan->timeBlocks() : std::nullopt);
    wellness_ = DailyWellness::fromPlan(plan);
    for (std::size_t i = 0; i < editors_.size(); ++i) {
        // `QStringList::value` returns an empty string past the end, so a record with fewer than
        // three lines clears the remaining editors.
        const QString line = wellness_.gratitude().value(qsizetype(i));
        // A loud load always rewrites the editors. A quiet one rewrites only lines whose trimmed
        // text differs, so an editor being typed in with the same content keeps its cursor.
        if (!quiet || editors_[i]->text().trimmed() != line) {
            editors_[i]->setText(line);
        }
    }
    loading_ = false;
    emit changed();
}

// --- saving ------------------------------------------------------------------------------------

QCoro::Task<void> DailyCalendarScreenState::persist(DailyWellness::Changes change)
{
    // The date is read when `persist` runs, not the date the shown day was loaded for.
    const QDate date = container_.read(selectedDateProvider).date();
    const int month = date.month() - 1;
    const int day = date.day();

    DailyPlanRepository::PlanChanges changes;
    // The full block list is sent with every save, even one that only changes a wellness field.
    changes.timeBlocks = blocks_.toJson();
    // Only the fields the change touched go over the day as stored at the write: a glass ticked
    // on the home page or the week view, or a brain dump saved from its sheet, stays. The page
    // never edits the brain dump.
    change.brainDump.reset();
    // The closure owns the moved change, so it stays valid after this frame is gone.
    changes.wellnessFrom = [change = std::move(change)](const DailyWellness& stored) {
        return stored.copyWith(change);
    };
    std::shared_ptr<DailyPlanRepository> repo = container_.read(dailyPlanRepositoryProvider);
    // Nothing of the page is touched after this point: a save outlives a closed page.
    QCoro::Task<void> save = repo->savePlan(day, month, std::move(changes));
    co_await std::move(save);
}

QCoro::Task<void> DailyCalendarScreenState::updateWellness(DailyWellness wellness)
{
    // Only fields that differ from the record currently shown are put into the change; equal
    // fields stay unset and keep their stored value.
    DailyWellness::Changes change;
    if (wellness.skincareAm() != wellness_.skincareAm()) {
        change.skincareAm = wellness.skincareAm();
    }
    if (wellness.skincarePm() != wellness_.skincarePm()) {
        change.skincarePm = wellness.skincarePm();
    }
    if (wellness.hydrationGlasses() != wellness_.hydrationGlasses()) {
        change.hydrationGlasses = wellness.hydrationGlasses();
    }
    if (wellness.gratitude() != wellness_.gratitude()) {
        change.gratitude = wellness.gratitude();
    }
    // The new record is shown before the save. A failed save is not rolled back here; its
    // exception reaches the caller.
    wellness_ = std::move(wellness);
    emit changed();
    QCoro::Task<void> save = persist(std::move(change));
    co_await std::move(save);
}

void DailyCalendarScreenState::gratitudeEdited()
{
    // All three editors are read every time, so the saved gratitude list always has three trimmed
    // entries, blanks included.
    QStringList lines;
    for (TextController* editor : editors_) {
        lines.append(editor->text().trimmed());
    }
    // The task is not awaited; `quietly` logs and reports any failure itself.
    quietly(persist(DailyWellness::Changes{.gratitude = lines}));
}

QCoro::Task<void> DailyCalendarScreenState::quietly(QCoro::Task<void> operation)
{
    // The exception is captured inside the catch block and then logged and reported after the try.
    std::exception_ptr failure;
    try {
        co_await std::move(operation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        platform::debugLog(QStringLiteral("daily page: %1").arg(failureText(failure)));
        // Said once, with the program's own notice of a change not stored (which the repository
        // may have given already for this very failure).
        platform::ui::SingleFlight::reportFailure(failure);
    }
}

// --- user actions ------------------------------------------------------------------------------

QCoro::Task<void> DailyCalendarScreenState::editBlock(int hour)
{
    QPointer<DailyCalendarScreenState> self(this);
    // Whether the hour already has a block decides whether "Eliminar" is offered, and it prefills
    // the field.
    const std::optional<QString> current = blocks_.title(hour);
    QList<platform::ui::DialogAction> actions;
    if (current) {
        actions.append({QStringLiteral("Eliminar"), QStringLiteral("delete")});
    }
    actions.append({QStringLiteral("Cancelar"), QStringLiteral("cancel")});
    actions.append({QStringLiteral("Guardar"), QStringLiteral("save")});
    platform::ui::TextFieldSpec field{QString(), QStringLiteral("Título del bloque"), current.value_or(QString()), false};
    // The change is saved while the dialog stays open; a failed save keeps the dialog and its text.
    QCoro::Task<std::optional<platform::ui::FormAnswer>> dialog = platform::ui::promptText(
        view_, QStringLiteral("Bloque ") + hourText(hour), std::move(field), std::move(actions),
        [self, hour](const platform::ui::FormAnswer& answer) { return applyBlock(self, hour, answer); });
    co_await std::move(dialog);
}

QCoro::Task<void> DailyCalendarScreenState::applyBlock(QPointer<DailyCalendarScreenState> self, int hour,
                                                      platform::ui::FormAnswer answer)
{
    const QString action = answer.action.toString();
    // A cancel, or a state already destroyed, changes and saves nothing.
    if (!self || action == QLatin1String("cancel")) {
        co_return;
    }
    // "delete" yields an empty title, and so does "save" with a blank field; both remove the
    // hour's block.
    const QString title = action == QLatin1String("save") ? answer.texts.value(0).trimmed() : QString();
    // A copy of the blocks is kept so a failed save can restore exactly what was shown.
    const DailyTimeBlocks before = self->blocks_;
    if (title.isEmpty()) {
        self->blocks_.remove(hour);
    } else {
        self->blocks_.set(hour, title);
    }
    emit self->changed();
    try {
        // Empty wellness changes: only the block list is written, and every stored wellness field
        // stays.
        QCoro::Task<void> save = self->persist(DailyWellness::Changes{});
        co_await std::move(save);
    } catch (...) {
        // Not stored: the page shows the day as it was again.
        if (self) {
            self->blocks_ = before;
            emit self->changed();
        }
        // The failure is rethrown to the dialog's callback caller after the rollback.
        throw;
    }
}

void DailyCalendarScreenState::shiftDay(int days)
{
    // `addDays` crosses month and year ends: 31 January plus 1 gives 1 February.
    const QDate next = container_.read(selectedDateProvider).date().addDays(days);
    setSelectedDate(container_, next);
}

QCoro::Task<void> DailyCalendarScreenState::addAntExpense()
{
    // The month comes from `selectedMonthProvider`, read once when the dialog opens.
    const int month = container_.read(selectedMonthProvider);
    std::shared_ptr<BudgetRepository> repo = container_.read(budgetRepositoryProvider);
    QCoro::Task<std::optional<TitledAmount>> dialog = promptTitledAmount(
        view_, QStringLiteral("Gasto hormiga"), QStringLiteral("Concepto"), QStringLiteral("Monto"),
        [repo, month](const TitledAmount& value) { return addTitledEntry(repo, QStringLiteral("hormiga"), month, value); });
    co_await std::move(dialog);
}

}  // namespace plenora
