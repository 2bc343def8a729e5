/*
 * Tests the Google Calendar sync against the fake Google server of GoogleFixture. Import
 * (syncToLocalCalendar) turns listed remote events into local calendar rows. Export
 * (pushLocalEvents) posts a user's rows that have no Google id and stores the ids returned. The
 * connectAndSync notifier runs sign-in, import and export and publishes a state for each step. The
 * tests check the requests the fake server records, the stored rows, the "gcal_last_sync"
 * preference, and how often the fake browser opened, which counts consents.
 */
#include "google_fixture.h"

#include "core/providers/date_providers.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/google_calendar/google_calendar_sync.h"
#include "platform/system/uuid.h"

#include <QTest>

using namespace plenora;
using namespace plenora::test;
using nlohmann::json;

namespace {

class GoogleCalendarSyncTest : public GoogleFixture {
protected:
    static inline const QString kUser = QStringLiteral("google-1077");

    // Writes a row straight into the database with a fresh UUID, status "synced" and the current
    // clock time. hour and minutes may be absent, and user defaults to kUser.
    void insertLocal(const QString& title, int month, int day, std::optional<qint64> hour, std::optional<qint64> minutes,
                     std::optional<QString> googleId = std::nullopt, QString user = kUser)
    {
        await(db().insert(db().calendarEvents(),
                          CalendarEventsCompanion::insert(platform::uuidV4(), user, platform::Clock::now(),
                                                          QStringLiteral("synced"), title, month, day,
                                                          {.description = std::optional<QString>(),
                                                           .startHour = hour,
                                                           .durationMinutes = minutes,
                                                           .color = std::optional<QString>(),
                                                           .googleEventId = googleId})));
    }

    // A null end or summary is left out of the event, which is how tests produce events with no
    // end or no title.
    static json timed(const char* id, const char* start, const char* end, const char* summary = "Reunión")
    {
        json e{{"id", id}, {"start", {{"dateTime", start}}}};
        if (end) {
            e["end"] = {{"dateTime", end}};
        }
        if (summary) {
            e["summary"] = summary;
        }
        return e;
    }

    // Each POST to the events path is one exported event; its JSON body is returned as parsed.
    std::vector<json> createdBodies()
    {
        std::vector<json> out;
        for (const FakeHttpRequest& r : google.server.requests("POST", "/calendar/v3/calendars/primary/events")) {
            out.push_back(json::parse(r.body.toStdString()));
        }
        return out;
    }
};

TEST_F(GoogleCalendarSyncTest, TheImportMapsTimedEventsToLocalDaysOnce)
{
    // A row already carrying "g-stored" makes the import skip that Google event, so its local
    // title survives the remote change.
    insertLocal(QStringLiteral("Ya guardado"), 5, 19, 9, 60, QStringLiteral("g-stored"));
    json items = json::array({
        timed("g-late", "2025-06-20T23:30:00Z", "2025-06-21T01:00:30Z"),      // next local day, 90.5 min
        timed("g-noend", "2025-07-01T10:00:00+02:00", nullptr, nullptr),      // no end, no title
        timed("g-dst", "2025-10-26T01:30:00Z", "2025-10-26T02:15:00Z", "Cambio de hora"),
        json{{"id", "g-allday"}, {"start", {{"date", "2025-06-25"}}}, {"end", {{"date", "2025-06-26"}}}},
        json{{"summary", "sin id"}, {"start", {{"dateTime", "2025-06-22T10:00:00Z"}}}},
        json{{"id", "g-nostart"}, {"summary", "sin inicio"}},
        timed("g-stored", "2025-06-19T07:00:00Z", "2025-06-19T08:00:00Z", "Cambió en Google"),
    });
    items[0]["description"] = "Llamar a Marta";
    google.setEvents(items);

    // Three rows are new: g-late, g-noend and g-dst. The all-day event, the one without id, the
    // one without start and the already stored g-stored are not counted.
    EXPECT_EQ(await(service().syncToLocalCalendar(db(), kUser)), 3);

    const auto lists = google.server.requests("GET", "/calendar/v3/calendars/primary/events");
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists.at(0).param("maxResults"), "200");
    EXPECT_EQ(lists.at(0).param("orderBy"), "startTime");
    EXPECT_EQ(lists.at(0).param("singleEvents"), "true");
    // The window runs 30 days before and 365 days after 2025-06-18T08:30Z, the instant whose local
    // form is stored as gcal_last_sync below.
    EXPECT_EQ(lists.at(0).param("timeMin"), "2025-05-19T08:30:00.000Z");
    EXPECT_EQ(lists.at(0).param("timeMax"), "2026-06-18T08:30:00.000Z");
    EXPECT_EQ(lists.at(0).header("Authorization"), "Bearer " + kAccessToken.toUtf8());

    struct Expected {
        QString googleId;
        QString title;
        std::optional<QString> description;
        qint64 month, day, hour, minutes;
    };
    const std::vector<Expected> expected = {
        {"g-dst", "Cambio de hora", std::nullopt, 9, 26, 2, 45},
        {"g-late", "Reunión", QStringLiteral("Llamar a Marta"), 5, 21, 1, 90},
        {"g-noend", "Evento", std::nullopt, 6, 1, 10, 60},
        {"g-stored", "Ya guardado", std::nullopt, 5, 19, 9, 60},
    };
    const std::vector<CalendarEvent> rows = storedEvents();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].googleId.toStdString());
        EXPECT_EQ(rows[i].googleEventId(), expected[i].googleId);
        EXPECT_EQ(rows[i].title(), expected[i].title);
        EXPECT_EQ(rows[i].description(), expected[i].description);
        EXPECT_EQ(rows[i].atemporalMonth(), expected[i].month);
        EXPECT_EQ(rows[i].atemporalDay(), expected[i].day);
        EXPECT_EQ(rows[i].startHour(), expected[i].hour);
        EXPECT_EQ(rows[i].durationMinutes(), expected[i].minutes);
        EXPECT_EQ(rows[i].userId(), kUser);
        // Imported rows start as "pending" with a new UUID and no color; the pre-inserted g-stored
        // row keeps its own values.
        if (expected[i].googleId != "g-stored") {
            EXPECT_EQ(rows[i].syncStatus(), "pending");
            EXPECT_TRUE(platform::isUuidV4(rows[i].id()));
            EXPECT_EQ(rows[i].color(), std::nullopt);
        }
    }
    // The import writes rows without adding to the queue.
    EXPECT_EQ(queueLength(), 0);
    EXPECT_EQ(platform::PreferenceStore::shared().getString("gcal_last_sync"), "2025-06-18T10:30:00.000");

    // Again, and two at once: nothing is stored twice.
    EXPECT_EQ(await(service().syncToLocalCalendar(db(), kUser)), 0);
    // Two concurrent runs for a user with no rows import 4 in total, not 8. g-stored counts here
    // because this user has no row with that id, giving 4 + 4 = 8 stored rows.
    QCoro::Task<int> a = service().syncToLocalCalendar(db(), QStringLiteral("google-other"));
    QCoro::Task<int> b = service().syncToLocalCalendar(db(), QStringLiteral("google-other"));
    EXPECT_EQ(await(std::move(a)) + await(std::move(b)), 4);
    EXPECT_EQ(storedEvents().size(), 8u);
}

TEST_F(GoogleCalendarSyncTest, AFailedListIsLoggedAndCountsNothing)
{
    google.setEvents(json::array(), 403);
    // The preference is removed first, so its absence afterwards shows a failed list writes no
    // sync time.
    platform::PreferenceStore::shared().remove("gcal_last_sync");
    EXPECT_EQ(await(service().syncToLocalCalendar(db(), kUser)), 0);
    EXPECT_TRUE(log.contains("Google Calendar sync error: "));
    EXPECT_FALSE(platform::PreferenceStore::shared().containsKey("gcal_last_sync"));
}

// A Calendar list or an event insert that never answers ends at its time limit, and the card
// that said "Importando eventos de Google…" then says why in Spanish instead of a result.
TEST_F(GoogleCalendarSyncTest, ARequestThatNeverAnswersEndsOnTheCardInSpanish)
{
    // With a 300 ms API limit, a reply held back for five minutes always times out, and the
    // message names that limit.
    service().desktopAuth().setRequestLimits({.token = std::chrono::seconds(5), .api = std::chrono::milliseconds(300)});
    const QString eventsPath = QStringLiteral("/calendar/v3/calendars/primary/events");
    struct Case {
        const char* method;
        const char* message;
    };
    // The export first: then the row it could not send is still there when the list stalls too.
    const Case cases[] = {
        {"POST", "No se pudieron exportar los eventos a Google: Tiempo de espera agotado: la solicitud a 127.0.0.1 no "
                 "terminó en 300 ms."},
        {"GET", "No se pudieron importar los eventos de Google: Tiempo de espera agotado: la solicitud a 127.0.0.1 no "
                "terminó en 300 ms."},
    };
    // The row belongs to the current user so the run has something to export.
    insertLocal(QStringLiteral("Dentista"), 5, 20, 10, 30, std::nullopt, container->read(currentUserIdProvider));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        google.server.on(c.method, eventsPath, FakeHttpReply::json("{}").withHeadersDelay(std::chrono::minutes(5)));
        QStringList seen;
        QObject context;
        // Every state published during the run is recorded, to prove the import step was announced
        // before the failure replaced it.
        container->listen(googleCalendarSyncProvider, &context, [&seen](const GoogleCalendarSyncState& s) {
            seen << s.message.value_or(QString());
        });
        // Bounded at 10 seconds, well above the 300 ms limit.
        await(container->notifier(googleCalendarSyncProvider).connectAndSync(), std::chrono::seconds(10));
        EXPECT_TRUE(seen.contains(QStringLiteral("Importando eventos de Google…")));
        const GoogleCalendarSyncState state = container->read(googleCalendarSyncProvider);
        EXPECT_EQ(state.message, QString::fromUtf8(c.message));
        EXPECT_TRUE(state.connected);
        EXPECT_FALSE(state.syncing);
        EXPECT_FALSE(state.lastSyncAt.has_value());
        // The dashboard card shows the failure text unchanged as its subtitle.
        EXPECT_EQ(DashboardScreen::googleSubtitle(state), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(google.server.requests("POST", eventsPath).size(), 2);
}

TEST_F(GoogleCalendarSyncTest, TheExportPlacesEventsInTheSelectedYearAndStoresTheirIds)
{
    // Day 31 of month 5 rolls over to 1 July, and a row without hour or length is sent as 09:00
    // for 60 minutes.
    insertLocal(QStringLiteral("Rueda"), 5, 31, std::nullopt, std::nullopt);  // 31 June: 1 July, 09:00 for 60
    insertLocal(QStringLiteral("Cambio de hora"), 2, 30, 3, 90);              // the spring DST day
    // A row that already has a Google id and a row of another user are both skipped, leaving 2 to
    // export.
    insertLocal(QStringLiteral("Importado"), 4, 2, 8, 30, QStringLiteral("g-had"));
    insertLocal(QStringLiteral("De otra persona"), 4, 2, 8, 30, std::nullopt, QStringLiteral("google-2"));

    EXPECT_EQ(await(service().pushLocalEvents(db(), 2025, kUser)), 2);
    std::vector<json> sent = createdBodies();
    ASSERT_EQ(sent.size(), 2u);
    // Sorted by summary so the comparison does not depend on the order the POSTs were sent.
    std::sort(sent.begin(), sent.end(), [](const json& a, const json& b) { return a["summary"] < b["summary"]; });
    EXPECT_EQ(sent[0], json::parse(R"({"summary":"Cambio de hora","start":{"dateTime":"2025-03-30T02:00:00.000Z"},
                                       "end":{"dateTime":"2025-03-30T03:30:00.000Z"}})"));
    EXPECT_EQ(sent[1], json::parse(R"({"summary":"Rueda","start":{"dateTime":"2025-07-01T07:00:00.000Z"},
                                       "end":{"dateTime":"2025-07-01T08:00:00.000Z"}})"));
    for (const CalendarEvent& row : storedEvents()) {
        if (row.userId() == kUser && row.title() != "Importado") {
            ASSERT_TRUE(row.googleEventId().has_value()) << row.title().toStdString();
            // Each exported row stores the id the fake server answered with; its status stays
            // "pending".
            EXPECT_TRUE(row.googleEventId()->startsWith("created-"));
            EXPECT_EQ(row.syncStatus(), "pending");
        }
    }
    EXPECT_EQ(queueLength(), 0);

    // Another year: only the new row goes, in that year; the rest already carry their ids.
    insertLocal(QStringLiteral("Enero"), 0, 15, 10, 45);
    // Cleared so createdBodies sees only the second export.
    google.server.clearRequests();
    EXPECT_EQ(await(service().pushLocalEvents(db(), 2026, kUser)), 1);
    sent = createdBodies();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["start"]["dateTime"], "2026-01-15T09:00:00.000Z");
    EXPECT_EQ(sent[0]["end"]["dateTime"], "2026-01-15T09:45:00.000Z");
}

TEST_F(GoogleCalendarSyncTest, ConnectAndSyncPublishesItsStepsAndTheResult)
{
    google.setEvents(json::array({timed("g-1", "2025-06-20T08:00:00Z", "2025-06-20T09:00:00Z")}));
    // A Google auth state gives connectAndSync a user to sign in for.
    container->notifier(authProvider).setAuthState(AppAuthState::google("1077", "ana@example.com", "Ana"));
    insertLocal(QStringLiteral("Local"), 5, 20, 12, 30);
    std::vector<GoogleCalendarSyncState> seen;
    QObject context;
    container->listen(googleCalendarSyncProvider, &context,
                      [&seen](const GoogleCalendarSyncState& s) { seen.push_back(s); });

    await(container->notifier(googleCalendarSyncProvider).connectAndSync());

    std::vector<std::optional<QString>> messages;
    for (const auto& s : seen) {
        messages.push_back(s.message);
    }
    EXPECT_EQ(messages, (std::vector<std::optional<QString>>{QStringLiteral("Conectando con Google…"),
                                                             QStringLiteral("Importando eventos de Google…"),
                                                             QStringLiteral("Exportando eventos locales…"),
                                                             QStringLiteral("Sincronizado: 1 importados, 1 exportados")}));
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front().syncing);
    const GoogleCalendarSyncState done = container->read(googleCalendarSyncProvider);
    EXPECT_TRUE(done.connected);
    EXPECT_FALSE(done.syncing);
    EXPECT_EQ(done.lastSyncAt, frozenNow());
    // A single consent covers the whole run.
    EXPECT_EQ(browser->opened.size(), 1);

    // A copy keeps lastSyncAt and always replaces the message.
    const GoogleCalendarSyncState copy = done.copyWith(std::nullopt, true, std::nullopt);
    EXPECT_EQ(copy.message, std::nullopt);
    EXPECT_TRUE(copy.connected);
    EXPECT_TRUE(copy.syncing);
    EXPECT_EQ(copy.lastSyncAt, frozenNow());

    // A failed sign-in ends the run with the Spanish message.
    await(service().signOut());
    browser->play.query = [](const QUrlQuery& c) { return "state=" + c.queryItemValue("state") + "&error=access_denied"; };
    await(container->notifier(googleCalendarSyncProvider).connectAndSync());
    const GoogleCalendarSyncState failed = container->read(googleCalendarSyncProvider);
    EXPECT_FALSE(failed.connected);
    EXPECT_FALSE(failed.syncing);
    EXPECT_EQ(failed.message, "Cancelaste el inicio de sesión con Google.");
    // The failed run keeps the lastSyncAt of the earlier successful run.
    EXPECT_EQ(failed.lastSyncAt, frozenNow());
}

TEST_F(GoogleCalendarSyncTest, TwoRunsAtOnceExportEachRowOnce)
{
    container->notifier(authProvider).setAuthState(AppAuthState::google("1077", "ana@example.com", "Ana"));
    insertLocal(QStringLiteral("Local"), 5, 20, 12, 30);
    auto& notifier = container->notifier(googleCalendarSyncProvider);
    // Started together, the two runs share a single consent and export the row only once.
    QCoro::Task<void> a = notifier.connectAndSync();
    QCoro::Task<void> b = notifier.connectAndSync();
    await(std::move(a));
    await(std::move(b));
    EXPECT_EQ(browser->opened.size(), 1);
    EXPECT_EQ(createdBodies().size(), 1u);
}

TEST_F(GoogleCalendarSyncTest, TheAuthListenerSyncsWhenAUserSignsInOrChanges)
{
    struct Step {
        const char* name;
        AppAuthState state;
        bool syncs;
    };
    // A sync starts only when the signed-in user changes to someone. Picking the guest twice, or
    // signing out, starts nothing, and coming back in as "9" after a sign-out does start one.
    const Step steps[] = {
        {"guest chosen", AppAuthState::guest(), true},
        {"same user again", AppAuthState::guest(), false},
        {"another user", AppAuthState::google("9", "g@example.com", {}), true},
        {"signed out", AppAuthState::signedOut(), false},
        {"back in", AppAuthState::google("9", "g@example.com", {}), true},
    };
    // Reading the provider creates the listener, so it watches the auth changes below.
    container->read(autoCalendarSyncListenerProvider);
    int finished = 0;
    QObject context;
    // A run counts as finished at its non-syncing "Sincronizado" state.
    container->listen(googleCalendarSyncProvider, &context, [&finished](const GoogleCalendarSyncState& st) {
        if (!st.syncing && st.message && st.message->startsWith("Sincronizado")) {
            ++finished;
        }
    });
    int runs = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Nothing is kept from the step before: each run needs a consent of its own.
        await(service().signOut());
        container->notifier(authProvider).setAuthState(s.state);
        if (s.syncs) {
            ++runs;
            EXPECT_TRUE(waitUntil([&] { return finished == runs; }));
        } else {
            QTest::qWait(50);  // a quiet time: a run would ask the fake Google over its socket
        }
        // Each started run opens the browser once, so consents and finished runs both equal the
        // runs expected.
        EXPECT_EQ(browser->opened.size(), runs);
        EXPECT_EQ(finished, runs);
    }
}

TEST_F(GoogleCalendarSyncTest, StartUpSyncsOnlyForASignedInUser)
{
    {
        // A bare container with only the database overridden has no signed-in user, so start-up
        // opens no browser.
        platform::ProviderContainer signedOut;
        signedOut.overrideProvider(databaseProvider, [this](platform::Ref&) { return database.get(); });
        await(triggerAutoCalendarSyncOnStartup(signedOut));
        EXPECT_TRUE(browser->opened.isEmpty());
    }
    platform::PreferenceStore::shared().setString("auth_mode", "guest");
    // With "guest" saved as auth mode, the bootstrap restores a user and start-up runs a full
    // sync.
    await(AuthBootstrap::load());
    await(triggerAutoCalendarSyncOnStartup(*container));
    EXPECT_EQ(browser->opened.size(), 1);
    EXPECT_TRUE(container->read(googleCalendarSyncProvider).connected);
}

TEST_F(GoogleCalendarSyncTest, TheGoogleSignInOfTheAuthLayerSavesTheAccountAndSyncsWithOneConsent)
{
    google.setEvents(json::array({timed("g-1", "2025-06-20T08:00:00Z", "2025-06-20T09:00:00Z")}));
    google.setProfile(json::parse(R"({"id":"1077","email":"ana@example.com"})"));
    container->read(autoCalendarSyncListenerProvider);
    AuthNotifier& auth = container->notifier(authProvider);
    // No message (nullopt) means the sign-in succeeded.
    EXPECT_EQ(await(auth.signInWithGoogle()), std::nullopt);

    const AppAuthState& state = container->read(authProvider);
    EXPECT_EQ(state, AppAuthState::google("1077", "ana@example.com", {}));
    // Without a display name from Google, the email is shown instead.
    EXPECT_EQ(state.displayName, "ana@example.com");
    auto& prefs = platform::PreferenceStore::shared();
    EXPECT_EQ(prefs.getString("auth_mode"), "google");
    EXPECT_EQ(prefs.getString("google_email"), "ana@example.com");
    EXPECT_EQ(prefs.getString("google_user_id"), "1077");
    // The run started by the sign-in has finished by the time it returns: it imported the one
    // remote event, and there was nothing local to export.
    EXPECT_EQ(container->read(googleCalendarSyncProvider).message, "Sincronizado: 1 importados, 0 exportados");
    QTest::qWait(100);  // the listener's background run, which talks to the fake Google
    // The listener's own run reuses that consent, so the browser still opened only once.
    EXPECT_EQ(browser->opened.size(), 1);
    const auto rows = storedEvents();
    ASSERT_EQ(rows.size(), 1u);
    // Rows are stored under the user id "google-" plus the Google account id.
    EXPECT_EQ(rows[0].userId(), "google-1077");

    // Configuration gaps: a message at once, no browser.
    AppConfig::applyRuntime(kClientId, {}, {}, {}, {});
    EXPECT_EQ(await(auth.signInWithGoogle()), "En Windows también necesitas GOOGLE_CLIENT_SECRET en config.local.json "
                                              "(cliente OAuth tipo aplicación de escritorio).");
    EXPECT_EQ(browser->opened.size(), 1);
}

}  // namespace
