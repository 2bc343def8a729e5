/*
 * Reads and writes events on the primary Google Calendar through the authorised client that
 * GoogleDesktopAuth holds. signIn obtains an account, and calendarClient hands out the client,
 * signing in first when there is none. syncToLocalCalendar turns timed Google events into local
 * calendar_events rows keyed by google_event_id. pushLocalEvents posts each local row still
 * lacking that id and writes back the id Google assigned. Sign-in failures land in lastError_ and
 * transfer failures in lastTransferError_, both as Spanish text, and each operation clears its own
 * field before it starts; signIn and the two transfers catch their failures and answer false or
 * zero.
 */
#include "features/google_calendar/google_calendar_service.h"

#include "core/config/app_config.h"
#include "core/config/service_settings.h"
#include "core/utils/iso_date.h"
#include "data/app_database.h"
#include "platform/store/preference_store.h"
#include "platform/async/parsed_json.h"
#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "platform/system/url_launcher.h"
#include "platform/system/uuid.h"

#include <QTimeZone>
#include <QUrlQuery>

namespace plenora {

using nlohmann::json;

namespace {

// The base address with exactly one trailing slash, so paths can be appended.
QString withTrailingSlash(QString base)
{
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base + QLatin1Char('/');
}

QUrl primaryEventsUrl()
{
    // The base is read from the settings on each call, so the events address follows the current
    // GoogleApiUrl value.
    return QUrl(withTrailingSlash(ServiceSettings::value(ServiceSettings::Key::GoogleApiUrl)) +
                QStringLiteral("calendar/v3/calendars/primary/events"));
}

// Gives none for a non-object, a missing key or a non-string value, so callers can pass any
// element of "items" without checking its type first.
std::optional<QString> textField(const json& object, const char* key)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QDateTime> dateTimeField(const json& event, const char* key)
{
    // Google gives timed starts as {"dateTime": …} and all-day ones as {"date": …}; only dateTime
    // is read, so an all-day event yields none here.
    const auto it = event.find(key);
    if (it == event.end() || !it->is_object()) {
        return std::nullopt;
    }
    const auto text = textField(*it, "dateTime");
    if (!text) {
        return std::nullopt;
    }
    // An unparsable text gives an invalid QDateTime, which is dropped rather than stored as a
    // bogus time.
    QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        return std::nullopt;
    }
    return t;
}

// The answer's JSON, a large one parsed off the UI thread.
QCoro::Task<json> parseBody(QByteArray body)
{
    json parsed = co_await platform::parseJsonAside<json>(std::move(body));
    // A discarded value is nlohmann's marker for a parse that failed without throwing; it becomes
    // a Failure so the caller's catch reports it like any other error.
    if (parsed.is_discarded()) {
        throw Failure(QStringLiteral("Google Calendar devolvió una respuesta que no se pudo leer."));
    }
    co_return parsed;
}

void requireSuccess(const platform::HttpResponse& response)
{
    // Any non-success status becomes a Failure carrying the status number, which the transfer
    // methods' catch blocks turn into lastTransferError_.
    if (!response.isSuccess()) {
        throw Failure(QStringLiteral("Google Calendar respondió con el estado %1.").arg(response.statusCode));
    }
}

}  // namespace

GoogleCalendarService::GoogleCalendarService() = default;
GoogleCalendarService::~GoogleCalendarService() = default;

QCoro::Task<bool> GoogleCalendarService::signIn()
{
    // Cleared first, so a successful call leaves no message from an earlier failure.
    lastError_.reset();
    // Without the desktop client settings the browser is never opened.
    if (!AppConfig::hasGoogleDesktop()) {
        lastError_ = QStringLiteral("En Windows hace falta GOOGLE_CLIENT_SECRET en config.local.json (cliente OAuth "
                                    "tipo aplicación de escritorio).");
        co_return false;
    }
    try {
        // Per the header, this may join a sign-in already under way; every failure, including a
        // cancel, arrives as an exception.
        co_await auth_.signIn(googleCalendarScopes());
    } catch (...) {
        // The exception is captured once and used both for the user's message and for the log
        // line.
        const std::exception_ptr failure = std::current_exception();
        lastError_ = friendlyGoogleError(failure);
        platform::debugLog(QStringLiteral("Desktop Google auth: ") + failureText(failure));
        co_return false;
    }
    // A sign-in that returns without an account counts as false, with lastError_ left empty.
    co_return auth_.account().has_value();
}

QCoro::Task<bool> GoogleCalendarService::signInUnlessSignedIn()
{
    // A session is reused only when no consent is running and the client exists and is still open.
    // A closed client forces a new sign-in, and a running consent is joined through signIn.
    if (!auth_.signInInFlight() && auth_.account() && auth_.client() && !auth_.client()->isClosed()) {
        lastError_.reset();
        co_return true;
    }
    co_return co_await signIn();
}

QCoro::Task<void> GoogleCalendarService::signOut()
{
    auth_.signOut();
    lastError_.reset();
    co_return;
}

std::optional<GoogleAccount> GoogleCalendarService::account() const { return auth_.account(); }

QCoro::Task<std::shared_ptr<GoogleAuthorizedClient>> GoogleCalendarService::calendarClient()
{
    // A missing account or client starts a consent; an empty pointer tells the caller that sign-in
    // failed, and lastError_ says why.
    if (!auth_.account() || !auth_.client()) {
        if (!co_await signIn()) {
            co_return std::shared_ptr<GoogleAuthorizedClient>();
        }
    }
    co_return auth_.client();
}

QCoro::Task<int> GoogleCalendarService::syncToLocalCalendar(AppDatabase& db, QString userId)
{
    // Counts rows actually inserted, not events read, so events already imported do not add to it.
    int inserted = 0;
    lastTransferError_.reset();
    try {
        // A null client ends the import with 0 and lastTransferError_ unset; the reason is in
        // lastError_.
        std::shared_ptr<GoogleAuthorizedClient> client = co_await calendarClient();
        if (!client) {
            co_return 0;
        }
        // The window runs from 30 days before now to 365 days after, sent as UTC. Only the single
        // response of up to 200 events is read.
        const QDateTime now = platform::Clock::now();
        QUrl url = primaryEventsUrl();
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("maxResults"), QStringLiteral("200"));
        query.addQueryItem(QStringLiteral("orderBy"), QStringLiteral("startTime"));
        // singleEvents expands recurring events into separate occurrences, each with its own id,
        // which are then imported as separate rows.
        query.addQueryItem(QStringLiteral("singleEvents"), QStringLiteral("true"));
        query.addQueryItem(QStringLiteral("timeMax"), isoDateTime(now.addDays(365).toUTC()));
        query.addQueryItem(QStringLiteral("timeMin"), isoDateTime(now.addDays(-30).toUTC()));
        url.setQuery(query);
        const platform::HttpResponse response = co_await client->get(url);
        requireSuccess(response);
        const json body = co_await parseBody(response.body);
        // A body that is not an object, or whose "items" is missing or not an array, imports
        // nothing but still records the sync time.
        const auto items = body.is_object() ? body.find("items") : body.end();
        if (body.is_object() && items != body.end() && items->is_array()) {
            for (const json& event : *items) {
                const auto googleId = textField(event, "id");
                // The id is the duplicate key, so an event without a non-empty string id cannot be
                // stored.
                if (!googleId || googleId->isEmpty() || !event.is_object()) {
                    continue;
                }
                const auto start = dateTimeField(event, "start");
                if (!start) {
                    continue;  // no start, or an all-day event (a date without a time)
                }
                // Stored in the machine's zone and cut to the hour: a 15:30Z start on a machine at
                // UTC+2 gives start_hour 17, and the 30 minutes are lost.
                const QDateTime localStart = start->toLocalTime();
                // Without a timed end the duration is 60 minutes. With one, 10:00 to 11:29:59
                // gives 89, because 5,399,000 ms / 60000 truncates.
                qint64 minutes = 60;
                if (const auto end = dateTimeField(event, "end")) {
                    minutes = start->msecsTo(*end) / 60000;  // whole minutes, truncated toward zero
                }
                QString title = textField(event, "summary").value_or(QString());
                // A missing or empty summary is stored under a fixed default title.
                if (title.isEmpty()) {
                    title = QStringLiteral("Evento");
                }
                // In the insert below, the month is stored zero-based and the day one-based, and
                // the year is dropped: a local start on 5 March at 17:30 becomes month 2, day 5,
                // hour 17.
                const auto description = textField(event, "description");
                // The existence check and the insert are one statement, so two imports running at
                // once never store the same Google event twice.
                const qint64 changed = co_await db.customStatement(
                    QStringLiteral(
                        "INSERT INTO calendar_events (id, user_id, updated_at, sync_status, title, description, "
                        "atemporal_month, atemporal_day, start_hour, duration_minutes, color, google_event_id) "
                        "SELECT ?, ?, ?, 'pending', ?, ?, ?, ?, ?, ?, NULL, ? WHERE NOT EXISTS (SELECT 1 FROM "
                        "calendar_events WHERE user_id = ? AND google_event_id = ?)"),
                    {platform::uuidV4(), userId, platform::Clock::now(), title,
                     description ? platform::sql::BindValue(*description) : platform::sql::BindValue(),
                     qint64(localStart.date().month() - 1), qint64(localStart.date().day()),
                     qint64(localStart.time().hour()), minutes, *googleId, userId, *googleId},
                    {QStringLiteral("calendar_events")});
                // changed is 0 when this user already has the Google event, so a rerun counts only
                // new events; rows already stored are not updated from Google.
                if (changed > 0) {
                    ++inserted;
                }
            }
        }
        // The last-sync time is written only when the whole loop ran without throwing.
        platform::PreferenceStore::shared().setString(QStringLiteral("gcal_last_sync"), isoLocal(platform::Clock::now()));
    } catch (...) {
        // Any failure (network, status, parse or database) ends the import with 0, although rows
        // inserted before it stay in the table.
        const QString failure = failureText(std::current_exception());
        platform::debugLog(QStringLiteral("Google Calendar sync error: ") + failure);
        lastTransferError_ = withoutExceptionPrefix(failure);
        co_return 0;
    }
    co_return inserted;
}

QCoro::Task<int> GoogleCalendarService::pushLocalEvents(AppDatabase& db, int year, QString userId)
{
    int created = 0;
    lastTransferError_.reset();
    try {
        std::shared_ptr<GoogleAuthorizedClient> client = co_await calendarClient();
        if (!client) {
            co_return 0;
        }
        const CalendarEventsTable& t = db.calendarEvents();
        auto q = db.select(t);
        // A row that has received its Google id no longer matches, so a rerun does not post it
        // again.
        q.where(t.userId().equals(userId) && t.googleEventId().isNull());
        const std::vector<CalendarEvent> rows = co_await q.get();
        for (const CalendarEvent& row : rows) {
            // Day 31 of a 30-day month rolls over into the next month, as a date does.
            const QDate date = QDate(year, int(row.atemporalMonth()) + 1, 1).addDays(row.atemporalDay() - 1);
            // Hours are added to local midnight as elapsed seconds, so on a day the clock shifts
            // the resulting wall-clock hour moves by that shift.
            const QDateTime midnight(date, QTime(0, 0), QTimeZone::systemTimeZone());
            // Defaults are 9:00 and 60 minutes; startHour 14 with duration 90 gives 14:00 to 15:30
            // local time, sent as UTC.
            const QDateTime start = midnight.addSecs(row.startHour().value_or(9) * 3600);
            const QDateTime end = start.addSecs(row.durationMinutes().value_or(60) * 60);
            json event = json::object();
            event["summary"] = row.title().toStdString();
            if (row.description()) {
                event["description"] = row.description()->toStdString();
            }
            event["start"] = {{"dateTime", isoDateTime(start.toUTC()).toStdString()}};
            event["end"] = {{"dateTime", isoDateTime(end.toUTC()).toStdString()}};
            // One POST per row; a failed status throws and stops the loop, and rows already posted
            // keep the ids they received.
            const platform::HttpResponse response =
                co_await client->postJson(primaryEventsUrl(), QByteArray::fromStdString(event.dump()));
            requireSuccess(response);
            const json answer = co_await parseBody(response.body);
            const auto googleId = textField(answer, "id");
            // Without an id in the answer, the row keeps a null Google id and is picked up again
            // by the next export.
            if (!googleId || googleId->isEmpty()) {
                continue;
            }
            // Only these three columns change, on the row found by its own id.
            CalendarEventsCompanion changes;
            changes.googleEventId = std::optional<QString>(*googleId);
            changes.updatedAt = platform::Clock::now();
            changes.syncStatus = QStringLiteral("pending");
            co_await db.update(t, changes, t.id().equals(row.id()));
            ++created;
        }
    } catch (...) {
        // As with the import, events already created on Google and their rows' ids stay, yet the
        // result is 0.
        const QString failure = failureText(std::current_exception());
        platform::debugLog(QStringLiteral("Google Calendar push error: ") + failure);
        lastTransferError_ = withoutExceptionPrefix(failure);
        co_return 0;
    }
    co_return created;
}

QCoro::Task<void> GoogleCalendarService::openCalendar()
{
    const QUrl url(withTrailingSlash(ServiceSettings::value(ServiceSettings::Key::GoogleCalendarWebUrl)) +
                   QStringLiteral("calendar/u/0/r"));
    platform::UrlLauncher& launcher = platform::UrlLauncher::instance();
    // When the launcher says it cannot open the address, nothing happens and no error is set.
    if (co_await launcher.canLaunch(url)) {
        co_await launcher.launch(url);
    }
}

// Matching is done on lowercased text and the first matching case wins; "Exception: access_denied"
// gives the cancelled-sign-in message.
QString GoogleCalendarService::friendlyGoogleError(const QString& failure)
{
    const QString lower = failure.toLower();
    if (lower.contains(QLatin1String("access_denied")) || lower.contains(QLatin1String("user denied"))) {
        return QStringLiteral("Cancelaste el inicio de sesión con Google.");
    }
    if (lower.contains(QLatin1String("invalid_client"))) {
        return QStringLiteral("Cliente OAuth inválido. Usa un ID de tipo aplicación de escritorio.");
    }
    if (lower.contains(QLatin1String("redirect_uri_mismatch"))) {
        return QStringLiteral("URI de redirección incorrecta. El cliente debe ser de escritorio (loopback).");
    }
    if (lower.contains(QLatin1String("access_not_configured")) || lower.contains(QLatin1String("has not been used")) ||
        lower.contains(QLatin1String("disabled"))) {
        return QStringLiteral("Activa la API de Google Calendar en Google Cloud Console.");
    }
    QString own = failure;
    // The first "Exception: " (11 characters) is removed from the original-case text: "Exception:
    // timeout" becomes "No se pudo conectar con Google: timeout".
    const qsizetype at = own.indexOf(QLatin1String("Exception: "));
    if (at >= 0) {
        own.remove(at, 11);
    }
    // Messages that mention the browser, such as those raised while waiting for the consent, are
    // already complete and get no prefix.
    if (lower.contains(QLatin1String("navegador"))) {
        return own;
    }
    return QStringLiteral("No se pudo conectar con Google: ") + own;
}

QString GoogleCalendarService::friendlyGoogleError(std::exception_ptr failure)
{
    // Reduces the exception to its text form and applies the text rules above.
    return friendlyGoogleError(failureText(failure));
}

}  // namespace plenora
