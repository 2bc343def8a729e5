/*
 * Parses the optional hour of a new event and runs the add-event dialog for one calendar day.
 * showAddEventDialog reads the calendar repository up front and gives promptFields two text
 * fields, two actions and a store callback that captures the repository, month and day. Each
 * confirmed answer reaches storeEvent, which drops cancels, wrong field counts and blank titles
 * before awaiting the repository's addEvent with the parsed hour.
 */
#include "features/calendar/add_event_dialog.h"

#include "data/repositories/calendar_repository.h"
#include "platform/ui/dialogs.h"

#include <QPointer>
#include <QWidget>

#include <limits>

namespace plenora {

namespace ui = platform::ui;

std::optional<int> parseEventHour(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    // A sign is accepted only as the first character; i marks where the digits must begin.
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        i = 1;
    }
    // Empty text or a lone sign has no digits: for "+", i is 1 and the size is 1, so the result is
    // none.
    if (i >= t.size()) {
        return std::nullopt;
    }
    // Every character after the sign must be an ASCII digit, so "9.5" or "9 h" give none rather
    // than a partial number.
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k] < u'0' || t[k] > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok, 10);
    // ok is false when the digits overflow a long long; anything beyond int also gives none, e.g.
    // "3000000000".
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return int(value);
}

namespace {

// What "Guardar" stores while the dialog stays open: nothing for "Cancelar" or a blank title.
QCoro::Task<void> storeEvent(std::shared_ptr<CalendarRepository> repo, int month, int day, ui::FormAnswer answer)
{
    // A false action is "Cancelar"; two texts match the two fields, title first and hour second.
    if (!answer.action.toBool() || answer.texts.size() != 2) {
        co_return;
    }
    const QString title = answer.texts.at(0).trimmed();
    if (title.isEmpty()) {
        co_return;
    }
    // An hour text that does not parse still stores the event, just without an hour.
    QCoro::Task<void> add = repo->addEvent(day, month, parseEventHour(answer.texts.at(1)), title);
    co_await std::move(add);
}

}  // namespace

QCoro::Task<void> showAddEventDialog(QWidget* context, platform::ProviderContainer& container, int month, int day)
{
    QList<ui::TextFieldSpec> fields{ui::TextFieldSpec{QStringLiteral("Título"), QString(), QString(), false},
                                    ui::TextFieldSpec{QStringLiteral("Hora (opcional)"), QStringLiteral("9"),
                                                      QStringLiteral("9"), true}};
    QList<ui::DialogAction> actions{ui::DialogAction{QStringLiteral("Cancelar"), false},
                                    ui::DialogAction{QStringLiteral("Guardar"), true}};
    // The repository is taken now: the container outlives every page, the page may not.
    std::shared_ptr<CalendarRepository> repo = container.read(calendarRepositoryProvider);
    QCoro::Task<std::optional<ui::FormAnswer>> dialog = ui::promptFields(
        context, QStringLiteral("Evento · día ") + QString::number(day), std::move(fields), std::move(actions),
        [repo, month, day](const ui::FormAnswer& answer) { return storeEvent(repo, month, day, answer); });
    co_await std::move(dialog);
}

}  // namespace plenora
