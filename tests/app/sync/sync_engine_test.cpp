/*
 * Tests for the sync engine, which holds the app's local changes in a queue and sends them to a
 * cloud. The tests cover how queued changes wait while there is no session or network, go out
 * under the signed-in account in queue order, fold together when they touch one row, are counted
 * by owner, and are set aside when they can never be sent. The fixture builds a provider container
 * over a temp-file database, a fake cloud with six tables and one user, a switchable network and a
 * process-wide cloud client, with the clock held fixed. Tests add changes through queueEntry,
 * enqueue or raw SQL, and run cycles with syncNow, a badge click or a change of auth state. They
 * then check the fake server's recorded requests, the sync_queue table and the engine's state, so
 * every stamp and pull bound can be compared exactly.
 */
#include "core/config/app_config.h"
#include "core/theme/themed_label.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "data/repositories/habit_repository.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_repository.h"
#include "features/settings/settings_screen.h"
#include "features/settings/settings_widgets.h"
#include "features/sync/sync_engine.h"
#include "features/sync/sync_status.h"
#include "platform/cloud/cloud_client.h"
#include "platform/net/fake_connectivity.h"
#include "platform/store/secure_storage.h"
#include "platform/system/clock.h"
#include "shared/widgets/sync_status_badge.h"
#include "shell/shell_model.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/fake_cloud.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

using namespace plenora;
using plenora::platform::OrderedJson;
using platform::ProviderContainer;

namespace {

// A container whose database is a temp file, whose cloud is the fake cloud and whose network
// is a switch.
class SyncEngineTest : public test::AppTest {
protected:
    // Setup runs in dependency order. The config and client must point at the fake cloud, and the
    // database and network overrides must be in place, before engine() first builds the engine,
    // because the engine reads them as it is made.
    void SetUp() override
    {
        // With the clock fixed, each stamp follows from the number of advances. Three enqueue
        // calls move it to 10:30:03, which is the updated_at the first test expects on every push.
        platform::Clock::setFixed(QDateTime(QDate(2025, 6, 18), QTime(10, 30)));
        // The fake cloud is given all six tables. Only five of them are pulled, so calendar_events
        // exists here but no GET is made for it.
        for (const char* t : {"habits", "habit_logs", "goals", "budget_entries", "daily_plans", "calendar_events"}) {
            cloud.addTable(QString::fromLatin1(t));
        }
        // The fake user's id is the owner written on queued changes. It must be the same id the
        // session gets later; otherwise the changes would count as another account's and stay
        // queued.
        ana = cloud.addUser(QStringLiteral("ana@example.com"), QStringLiteral("secreta123"));
        // The runtime config gets the fake cloud's URL and anon key; its other arguments are left
        // empty.
        AppConfig::applyRuntime({}, {}, cloud.url().toString(), cloud.anonKey(), {});
        client = std::make_shared<platform::CloudClient>(cloud.url(), cloud.anonKey(),
                                                         std::make_shared<platform::MemorySecureStorage>());
        // initialize is awaited before the client is installed process-wide, so the engine built
        // below finds it already initialized.
        test::await(client->initialize());
        setProcessCloudClient(client);
        // The same file name is used again by tests that reopen the database or open the file with
        // a second SQLite connection.
        db = std::make_unique<AppDatabase>(dir.file(QStringLiteral("plenora.sqlite")));
        AppDatabase* raw = db.get();
        // The override hands out a raw pointer. Ownership stays with the db member, so anything
        // read through the container must not outlive that object.
        container.overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
        // The engine gets the very FakeConnectivity the test holds, so network->setOnline flips
        // what the engine sees.
        container.overrideProvider(connectivityProvider,
                                   [this](platform::Ref&) -> std::shared_ptr<platform::Connectivity> { return network; });
        // The engine's first cycle, scheduled when it is made, runs before any session exists.
        engine();
        // Not only queued work: with a settle in its place a later session's pulls now and then
        // go out under the guest's id.
        test::waitUntil([] { return false; }, std::chrono::milliseconds(30));
        // With no session, the first cycle sets the message to "Modo local". Each test starts from
        // this state.
        EXPECT_EQ(state().message, QStringLiteral("Modo local"));
    }
    void TearDown() override
    {
        // Before the container and its engine go, as the fixture's reset comes after them.
        setProcessCloudClient(nullptr);
        // Config and clock are reset so the next test does not inherit the fake cloud's URL or a
        // fixed time.
        AppConfig::resetForTesting();
        platform::Clock::reset();
    }

    // The notifier is built on first read. After container.invalidate(syncEngineProvider), the
    // next call builds a fresh engine over the same database.
    SyncEngine& engine() { return container.notifier(syncEngineProvider); }
    // The reference is read again after each await, because every cycle replaces the state.
    const SyncEngineState& state() { return container.read(syncEngineProvider); }
    // Signs in on the client, then hands the user to the auth notifier, which the engine follows.
    // As the two-account test shows, that alone starts a cycle for the new session.
    QString signIn()
    {
        const auto session = test::await(client->signInWithPassword(QStringLiteral("ana@example.com"),
                                                                    QStringLiteral("secreta123")));
        container.notifier(authProvider).setAuthState(AuthNotifier::cloudState(session.user));
        return session.user.id;
    }
    // A change of Ana's queued as the repositories queue theirs: its entry written with its
    // account, then the engine told.
    void enqueue(const char* table, const QString& id, const char* op, std::optional<OrderedJson> payload)
    {
        // queueEntry only builds the statements. writeTogether runs them as one transaction and
        // names sync_queue as the table written. Then queued() makes the engine recount, so
        // pendingCount is current before the test looks at it.
        test::await(db->writeTogether(engine().queueEntry(ana, QString::fromLatin1(table), id, QString::fromLatin1(op),
                                                          std::move(payload)),
                                      {QStringLiteral("sync_queue")}));
        test::await(engine().queued());
        // Each queued change gets its own second. That keeps created_at values distinct and lets
        // push stamps be traced.
        platform::Clock::advance(std::chrono::seconds(1));
    }
    // A queue row as some other writer left it: its columns as given.
    void enqueueRaw(const QString& entity, const QString& id, std::optional<QString> payload)
    {
        // Bypasses queueEntry entirely: no owner is added, nothing is folded and the engine is not
        // told. The operation is always 'insert', and a missing payload is bound as SQL NULL.
        test::await(db->customStatement(
            QStringLiteral("INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) VALUES (?, ?, "
                           "'insert', ?, ?)"),
            {entity, id, payload ? platform::sql::BindValue(*payload) : platform::sql::BindValue(),
             platform::Clock::now()},
            {QStringLiteral("sync_queue")}));
        platform::Clock::advance(std::chrono::seconds(1));
    }
    // Returns ids in the order the fake cloud keeps its rows. A row without an id gives an empty
    // string.
    QStringList cloudIds(const char* table)
    {
        QStringList ids;
        for (const auto& row : cloud.rows(QString::fromLatin1(table))) {
            ids.append(QString::fromStdString(row.value("id", std::string())));
        }
        return ids;
    }
    // The table requests sent so far (method and path), auth calls left out.
    std::vector<test::FakeHttpRequest> tableRequests(const QByteArray& method)
    {
        std::vector<test::FakeHttpRequest> out;
        for (const auto& r : cloud.server().requests()) {
            // Keeps only the REST table calls, so sign-in and token renewal traffic under /auth
            // never counts as a push.
            if (r.method == method && r.path.startsWith(QLatin1String("/rest/v1/"))) {
                out.push_back(r);
            }
        }
        return out;
    }
    // Counts every queue row, whatever its owner or attempts. Rows set aside or left for other
    // accounts are included.
    qint64 queued() { return test::await(db->select(db->syncQueue()).count()); }

    // The members are destroyed in reverse order: the container and its engine go first, then the
    // database, the network, the client and lastly the fake cloud.
    test::FakeCloud cloud;
    QString ana;
    std::shared_ptr<platform::CloudClient> client;
    std::shared_ptr<platform::FakeConnectivity> network = std::make_shared<platform::FakeConnectivity>();
    std::unique_ptr<AppDatabase> db;
    ProviderContainer container;
};

TEST_F(SyncEngineTest, WithoutASessionRowsWaitInLocalModeThenGoOutInOrderWithTheirStamps)
{
    OrderedJson first{{"id", "h1"}, {"title", "Leer"}, {"user_id", "otro"}, {"updated_at", "ayer"}};
    // The payload's user_id "otro" and updated_at "ayer" are there to show that the push writes
    // its own values over them.
    enqueue("habits", QStringLiteral("h1"), "insert", first);
    enqueue("budget_entries", QStringLiteral("b1"), "update", std::nullopt);
    enqueue("goals", QStringLiteral("g1"), "delete", std::nullopt);
    // With no session the cycle sends nothing. All three rows stay, and the "Modo local" message
    // is kept.
    test::await(engine().syncNow());
    EXPECT_EQ(state().message, QStringLiteral("Modo local"));
    EXPECT_EQ(queued(), 3);
    EXPECT_TRUE(tableRequests("POST").empty());

    const QString uid = signIn();
    test::await(engine().syncNow());
    const auto posts = tableRequests("POST");
    // The insert and the update both go out as POST, so there are two. The delete is sent
    // separately.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].path, QStringLiteral("/rest/v1/habits"));
    // The result shows the rewriting. user_id becomes the session's id, and updated_at becomes the
    // push time: 10:30:00 plus the three one-second advances of the enqueues, giving 10:30:03.
    EXPECT_EQ(OrderedJson::parse(posts[0].body.toStdString()),
              (OrderedJson{{"id", "h1"}, {"title", "Leer"}, {"user_id", uid.toStdString()},
                            {"updated_at", "2025-06-18T10:30:03.000"}}));
    EXPECT_EQ(posts[1].path, QStringLiteral("/rest/v1/budget_entries"));
    // An update queued with no payload still goes out, carrying only the owner and the stamp.
    EXPECT_EQ(OrderedJson::parse(posts[1].body.toStdString()),
              (OrderedJson{{"user_id", uid.toStdString()}, {"updated_at", "2025-06-18T10:30:03.000"}}));
    const auto deletes = tableRequests("DELETE");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].path, QStringLiteral("/rest/v1/goals"));
    // The delete names its row by a PostgREST-style filter, id=eq.g1, in the query string, and has
    // no body.
    EXPECT_EQ(deletes[0].rawQuery, QByteArray("id=eq.g1"));
    EXPECT_TRUE(deletes[0].body.isEmpty());
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(state().uiState, SyncUiState::idle);
    EXPECT_EQ(state().pendingCount, 0);
    EXPECT_FALSE(state().message.has_value());
    // A successful cycle clears the message, zeroes the count and records when it synced.
    EXPECT_TRUE(state().lastSyncAt.has_value());
}

TEST_F(SyncEngineTest, AFailureAtTheThirdRowKeepsItAndTheNextCycleResumesThere)
{
    for (int i = 1; i <= 5; ++i) {
        // Five inserts, queued in order h1 to h5, each with its own second.
        enqueue("habits", QStringLiteral("h%1").arg(i), "insert", OrderedJson{{"id", "h" + std::to_string(i)}});
    }
    signIn();
    cloud.setInterceptor([](const test::FakeHttpRequest& r) -> std::optional<test::FakeHttpReply> {
        // Only h3's body contains the quoted id "h3", so h1 and h2 succeed and the cycle stops at
        // the third row.
        if (r.method == "POST" && r.body.contains("\"h3\"")) {
            // The 500 reply's message shows up in the state prefixed with "Exception: ", as the
            // next check shows.
            return test::FakeHttpReply::json(R"({"message":"fila rechazada"})", 500);
        }
        return std::nullopt;
    });
    test::await(engine().syncNow());
    EXPECT_EQ(state().uiState, SyncUiState::error);
    EXPECT_EQ(state().message, QStringLiteral("Exception: fila rechazada"));
    // Three rows are left: h3, which failed, and h4 and h5, which come after it and were not
    // tried.
    EXPECT_EQ(queued(), 3);

    // Offline keeps the message; a successful cycle clears it.
    network->setOnline(false);
    // An offline cycle changes the ui state to offline but keeps the last error message. Only a
    // successful cycle clears it.
    test::await(engine().syncNow());
    EXPECT_EQ(state().uiState, SyncUiState::offline);
    EXPECT_EQ(state().message, QStringLiteral("Exception: fila rechazada"));

    network->setOnline(true);
    cloud.setInterceptor({});
    test::await(engine().syncNow());
    EXPECT_EQ(state().uiState, SyncUiState::idle);
    EXPECT_FALSE(state().message.has_value());
    EXPECT_EQ(queued(), 0);
    QStringList ids;
    for (const auto& row : cloud.rows(QStringLiteral("habits"))) {
        ids.append(QString::fromStdString(row["id"].get<std::string>()));
    }
    // The fake cloud holds all five rows in queue order, so the resumed cycle started at h3.
    EXPECT_EQ(ids, (QStringList{"h1", "h2", "h3", "h4", "h5"}));
}

TEST_F(SyncEngineTest, TheShellsBadgeShowsTheEnginesStateAndATapOnItSendsTheQueue)
{
    // The badge watches the engine through syncStatusSource on the same container.
    SyncStatusBadge badge(syncStatusSource(container));
    badge.setVisible(true);
    EXPECT_EQ(badge.look().tooltip, QStringLiteral("Modo local"));  // the state it was made in
    signIn();
    // The new session's own cycle must finish first. Otherwise it could send the rows queued next,
    // before the network is switched off.
    ASSERT_TRUE(test::waitUntil([&] { return state().uiState == SyncUiState::idle && !state().message; }));
    network->setOnline(false);
    enqueue("habits", QStringLiteral("h1"), "insert", OrderedJson{{"id", "h1"}});
    enqueue("habits", QStringLiteral("h2"), "insert", OrderedJson{{"id", "h2"}});
    // Even offline, enqueue's queued() recounts, so the badge can show 2 pending with the label
    // "Offline".
    ASSERT_TRUE(test::waitUntil([&] { return state().uiState == SyncUiState::offline && state().pendingCount == 2; }));
    EXPECT_EQ(badge.look().text, QStringLiteral("Offline"));
    EXPECT_EQ(badge.toolTip(), badge.look().tooltip);

    network->setOnline(true);
    // A left click in the middle of the badge starts a cycle; now that the network is back, it
    // empties the queue.
    QTest::mouseClick(&badge, Qt::LeftButton, {}, badge.rect().center());
    ASSERT_TRUE(test::waitUntil([&] { return queued() == 0 && state().uiState == SyncUiState::idle; }));
    EXPECT_EQ(cloudIds("habits"), (QStringList{"h1", "h2"}));
    EXPECT_STREQ(badge.look().icon, "cloud_done");
    EXPECT_EQ(badge.look().tooltip, QStringLiteral("Sincronizado"));
}

TEST_F(SyncEngineTest, PullsAskForChangesSinceTheLastSyncAndRecordANewDevice)
{
    const QString uid = signIn();
    // The row is put in the cloud after sign-in. The session's first pull must still fetch it,
    // because its stamp is after the start bound.
    cloud.putRow(QStringLiteral("goals"),
                 {{"id", "g9"}, {"user_id", uid.toStdString()}, {"updated_at", "2025-06-01T00:00:00.000"}});
    // Capture starts before waiting for the first cycle to finish, so that cycle's "Pulled" line
    // can be found.
    test::LogCapture log;
    // The new session's own cycle.
    ASSERT_TRUE(test::waitUntil([&] { return state().lastSyncAt.has_value(); }));
    auto gets = tableRequests("GET");
    ASSERT_EQ(gets.size(), 5u);
    QStringList tables;
    for (const auto& g : gets) {
        // Dropping the first 9 characters strips "/rest/v1/", leaving the table name.
        tables.append(g.path.mid(9));
        EXPECT_EQ(g.param(QStringLiteral("user_id")), QStringLiteral("eq.") + uid);
        // No sync has happened yet, so the first pull's updated_at bound is a fixed early time
        // rather than a previous cycle.
        EXPECT_EQ(g.param(QStringLiteral("updated_at")), QStringLiteral("gt.1970-01-01T01:00:00.000"));
    }
    EXPECT_EQ(tables, (QStringList{"habits", "habit_logs", "goals", "budget_entries", "daily_plans"}));
    EXPECT_TRUE(log.contains(QStringLiteral("Pulled goals g9")));
    // Reads the device id the first cycle wrote into user settings, to compare with the next
    // cycle's.
    const auto firstDevice = test::await(db->select(db->userSettings()).getSingleOrNull())->deviceId();

    platform::Clock::advance(std::chrono::minutes(5));
    test::await(engine().syncNow());
    gets = tableRequests("GET");
    // The next pull starts from the first cycle's time. That is 10:30:00, because the clock had
    // not moved then, not the 10:35 it reads now.
    EXPECT_EQ(gets.back().param(QStringLiteral("updated_at")), QStringLiteral("gt.2025-06-18T10:30:00.000"));
    const auto second = test::await(db->select(db->userSettings()).getSingleOrNull());
    ASSERT_TRUE(second.has_value());
    // After the second cycle the settings hold a different device id, still with the "windows-"
    // prefix.
    EXPECT_NE(second->deviceId(), firstDevice);
    EXPECT_TRUE(second->deviceId().startsWith(QStringLiteral("windows-")));
}

TEST_F(SyncEngineTest, OverlappingRequestsNeverSendARowTwice)
{
    for (int i = 1; i <= 6; ++i) {
        enqueue("habits", QStringLiteral("h%1").arg(i), "insert", OrderedJson{{"id", "h" + std::to_string(i)}});
    }
    signIn();
    // Three requests start before any of them finishes, so the later ones overlap a running cycle.
    auto a = engine().syncNow();
    auto b = engine().syncNow();
    auto c = engine().syncNow();
    test::await(std::move(a));
    test::await(std::move(b));
    test::await(std::move(c));
    // Exactly six POSTs for six rows: the overlapping requests never pick up a row already being
    // sent.
    EXPECT_EQ(tableRequests("POST").size(), 6u);
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(state().uiState, SyncUiState::idle);
}

TEST_F(SyncEngineTest, AnEngineDisposedWhileItsCycleWaitsIsNotTouchedAgainAndTheNextOneSyncsTheRest)
{
    for (int i = 1; i <= 4; ++i) {
        enqueue("habits", QStringLiteral("h%1").arg(i), "insert", OrderedJson{{"id", "h" + std::to_string(i)}});
    }
    signIn();
    // Cycles cut short at each of their waits in turn: the engine goes (its provider disposed)
    // while the cycle waits for the queue, the cloud or the database.
    for (int wait = 0; wait < 6; ++wait) {
        // The returned future is never awaited. It is dropped at the end of the pass, along with
        // its engine.
        auto cycle = engine().syncNow();
        for (int i = 0; i < wait; ++i) {
            QCoreApplication::processEvents();
        }
        // Disposes the engine. The next engine() call builds a new one over the same database and
        // network.
        container.invalidate(syncEngineProvider);
        // The cut cycle may be waiting on the fake cloud's socket.
        test::waitUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    // A fresh engine, with no work left from the cut cycles, must send every row still queued and
    // finish idle.
    test::await(engine().syncNow());
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(state().uiState, SyncUiState::idle);
}

TEST_F(SyncEngineTest, ARequestThatJoinedACycleEndsWhenItsEngineGoes)
{
    enqueue("habits", QStringLiteral("h1"), "insert", OrderedJson{{"id", "h1"}});
    signIn();
    // The engine goes at each of the running cycle's first waits in turn.
    for (int wait = 0; wait < 4; ++wait) {
        SCOPED_TRACE(wait);
        auto running = engine().syncNow();
        // The second request arrives while the first cycle is running, so it joins that cycle
        // rather than starting its own.
        auto joined = engine().syncNow();
        for (int i = 0; i < wait; ++i) {
            QCoreApplication::processEvents();
        }
        container.invalidate(syncEngineProvider);
        // The joined request must still finish, within three seconds and without an exception,
        // even though the engine whose cycle it joined has gone.
        EXPECT_NO_THROW(test::await(std::move(joined), std::chrono::seconds(3)));
    }
}

TEST_F(SyncEngineTest, EachAccountsChangesGoOutOnlyUnderThatAccountAndANewSessionSyncsAtOnce)
{
    cloud.addUser(QStringLiteral("bea@example.com"), QStringLiteral("secreta456"));
    // Signs in and tells the auth notifier, as signIn does, but for whichever user is given.
    const auto signInAs = [this](const char* email, const char* password) {
        const auto session = test::await(client->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
        container.notifier(authProvider).setAuthState(AuthNotifier::cloudState(session.user));
        return session.user.id;
    };
    // Adds a habit through the real repository, which queues the change under the account signed
    // in at that moment.
    const auto addHabit = [this](const char* title) {
        test::await(container.read(habitRepositoryProvider)->addHabit(QStringLiteral("checkbox"), QString::fromUtf8(title)));
    };
    // Reads each POST's title and user_id in the order the cloud received them.
    const auto pushedOwners = [this] {
        std::vector<std::pair<std::string, std::string>> out;  // title, user_id
        for (const auto& r : tableRequests("POST")) {
            const auto body = OrderedJson::parse(r.body.toStdString());
            out.emplace_back(body.value("title", ""), body.value("user_id", ""));
        }
        return out;
    };

    network->setOnline(false);
    // Ana's change is queued offline, so the cycle below only reports offline and the change
    // stays.
    const std::string ana = signInAs("ana@example.com", "secreta123").toStdString();
    addHabit("Leer");
    test::await(engine().syncNow());
    EXPECT_EQ(state().uiState, SyncUiState::offline);
    // A local std::string named ana hides the fixture's QString of the same name here. Bea then
    // signs in and queues her own habit.
    const std::string bea = signInAs("bea@example.com", "secreta456").toStdString();
    addHabit("Correr");
    network->setOnline(true);

    // Bea's session: only her own change goes out; Ana's waits.
    test::await(engine().syncNow());
    // Only Bea's "Correr" went out, under Bea's id. Ana's "Leer" stays in the queue: the one row
    // counted next.
    EXPECT_EQ(pushedOwners(), (std::vector<std::pair<std::string, std::string>>{{"Correr", bea}}));
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(state().uiState, SyncUiState::idle);

    // Ana signs in again: her session syncs by itself, with her change under her own id.
    signInAs("ana@example.com", "secreta123");
    // No syncNow is called: signing in again is enough to start a cycle that sends Ana's change.
    ASSERT_TRUE(test::waitUntil([&] { return queued() == 0 && state().uiState == SyncUiState::idle; }));
    EXPECT_EQ(pushedOwners(),
              (std::vector<std::pair<std::string, std::string>>{{"Correr", bea}, {"Leer", ana}}));
}

TEST_F(SyncEngineTest, TheCountIsWhatThisAccountSendsAndChangesOfOtherSessionsAreCountedApart)
{
    const auto addHabit = [this](const char* title) {
        test::await(container.read(habitRepositoryProvider)->addHabit(QStringLiteral("checkbox"), QString::fromUtf8(title)));
    };
    // Two changes as a guest, one under another account, then Ana signs in to the cloud.
    container.notifier(authProvider).setAuthState(AppAuthState::guest());
    addHabit("Leer");
    addHabit("Correr");
    EXPECT_EQ(state().pendingCount, 2);  // the guest's own
    // A switch to another account (a Google sign-in with id "7") moves the guest's two changes
    // from pendingCount to waitingForGuest.
    container.notifier(authProvider).setAuthState(AppAuthState::google(QStringLiteral("7"), QStringLiteral("g@example.com"), {}));
    EXPECT_TRUE(test::waitUntil([&] { return state().pendingCount == 0 && state().waitingForGuest == 2; }));
    // Queued under that account, so after Ana signs in it counts as waiting for others.
    addHabit("Nadar");
    signIn();
    ASSERT_TRUE(test::waitUntil([&] { return state().uiState == SyncUiState::idle && state().lastSyncAt; }));

    // Nothing of Ana's waits: the badge has no count; the three others are said apart.
    EXPECT_EQ(queued(), 3);
    EXPECT_EQ(state().pendingCount, 0);
    EXPECT_EQ(state().waitingForGuest, 2);
    EXPECT_EQ(state().waitingForOthers, 1);
    SettingsScreen page(container);
    EXPECT_EQ(page.syncTile()->subtitleLabel()->text(), QStringLiteral("Al día"));
    EXPECT_FALSE(page.waitingTile()->isHidden());
    // The waiting tile gives one sentence per group, with the guest's and the other account's
    // counts.
    EXPECT_EQ(page.waitingTile()->subtitleLabel()->text(),
              QStringLiteral("2 cambios hechos como invitado se quedan en este equipo: no se envían con esta cuenta. "
                             "1 cambio de otra cuenta espera a que esa cuenta vuelva a iniciar sesión."));

    // Her own change offline is hers to send.
    network->setOnline(false);
    addHabit("Meditar");
    // Ana's own offline change is the only one counted as pending; the badge counts nothing else.
    EXPECT_EQ(state().pendingCount, 1);
    // While offline, the sync tile says how many changes are pending instead of "Al día".
    EXPECT_EQ(page.syncTile()->subtitleLabel()->text(), QStringLiteral("1 pendientes"));
}

// --- the queue: counts kept by owner, changes of one row folded together -----------------------

// One queued change as the queue holds it.
struct QueuedChange {
    std::string entityId;
    std::string operation;
    nlohmann::json payload;  // members compared without their order
    qint64 attempts = 0;
    // Compares all four members. The payload's comparison ignores member order, which lets the
    // expected queues be written in any order.
    bool operator==(const QueuedChange&) const = default;
};

// Lets gtest print a queued change when an expectation on the queue fails.
std::ostream& operator<<(std::ostream& os, const QueuedChange& c)
{
    return os << c.entityId << ' ' << c.operation << ' ' << c.payload.dump() << " attempts " << c.attempts;
}

// A change as a repository queues it: the statements of queueEntry, written in one transaction.
struct Change {
    // The owner value queueEntry writes on the change, such as an account id or
    // "local-guest-user".
    const char* owner;
    const char* entityId;
    const char* operation;  // or "sent": the latest queued change is on its way to the cloud
    std::optional<OrderedJson> payload = std::nullopt;
};

// Writes changes with given owners straight through queueEntry and reads the queue and its counts
// back.
class SyncQueueTest : public SyncEngineTest {
protected:
    // Neither the engine is told nor the clock advanced: only what queueEntry writes to the queue
    // is under test. Entity defaults to budget_entries.
    void write(const Change& c, const char* entity = "budget_entries")
    {
        // "sent" queues nothing. It marks the newest queue row with attempts 1, the state of a
        // change already tried, so later changes must not fold into it.
        if (std::string_view(c.operation) == "sent") {
            test::await(db->customStatement(
                QStringLiteral("UPDATE sync_queue SET attempts = 1 WHERE id = (SELECT MAX(id) FROM sync_queue)")));
            return;
        }
        test::await(db->writeTogether(engine().queueEntry(QString::fromLatin1(c.owner), QString::fromLatin1(entity),
                                                          QString::fromLatin1(c.entityId),
                                                          QString::fromLatin1(c.operation), c.payload),
                                      {QStringLiteral("sync_queue")}));
    }
    std::vector<QueuedChange> queue()
    {
        std::vector<QueuedChange> out;
        // Rows come back by id, which is their queue order. A NULL payload becomes a JSON null.
        for (const SyncQueueData& r : test::await(db->select(db->syncQueue()).orderBy({db->syncQueue().id().asc()}).get())) {
            out.push_back({r.entityId().toStdString(), r.operation().toStdString(),
                           r.payload() ? nlohmann::json::parse(r.payload()->toStdString()) : nlohmann::json(),
                           r.attempts()});
        }
        return out;
    }
    // The counts the file keeps, and the queue counted row by row, both by owner.
    std::map<std::string, qint64> kept() { return byOwner(SyncEngine::countStatement()); }
    std::map<std::string, qint64> counted()
    {
        return byOwner(QStringLiteral("SELECT ") + AppDatabase::queueOwnerExpression() +
                       QStringLiteral(", COUNT(*) FROM sync_queue GROUP BY 1"));
    }
    // A text owner is the key; SQL NULL becomes "(none)" and any other type, such as an integer
    // owner, becomes "(other)". Counts for the same key are added together.
    std::map<std::string, qint64> byOwner(const QString& sql)
    {
        std::map<std::string, qint64> out;
        const platform::sql::ResultSet r = test::await(db->customSelect(sql));
        for (int i = 0; i < r.rowCount(); ++i) {
            const auto* owner = std::get_if<QString>(&r.at(i, 0));
            const std::string key = owner ? owner->toStdString()
                                    : std::holds_alternative<std::monostate>(r.at(i, 0)) ? std::string("(none)")
                                                                                         : std::string("(other)");
            out[key] += std::get<qint64>(r.at(i, 1));
        }
        return out;
    }
};

TEST_F(SyncQueueTest, SuccessiveChangesOfOneRowAreQueuedAsTheOneTheCloudWouldEndWith)
{
    using J = nlohmann::json;
    // Builds an expected row that has not been tried, with attempts 0.
    const auto change = [](const char* id, const char* op, J payload) {
        return QueuedChange{id, op, std::move(payload), 0};
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
        std::vector<QueuedChange> queued;
    };
    // Each case clears the queue, writes its changes and expects the folded queue. For example, an
    // insert of amount 0 followed by updates to 4, 45 and then 45.5 with category null leaves one
    // insert. That insert has the title, the last amount, the null category and "_owner": "ana".
    const Case cases[] = {
        {"a cell typed keystroke by keystroke is its row's insert with the last amount",
         {{"ana", "b1", "insert", OrderedJson{{"id", "b1"}, {"title", "Luz"}, {"amount", 0}}},
          {"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"amount", 4}}},
          {"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"amount", 45}}},
          {"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"amount", 45.5}, {"category", nullptr}}}},
         {change("b1", "insert", {{"id", "b1"}, {"title", "Luz"}, {"amount", 45.5}, {"category", nullptr}, {"_owner", "ana"}})}},
        {"a member set to null stays, as null",
         {{"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"category", "regalos"}, {"paid", true}}},
          {"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"category", nullptr}}}},
         {change("b1", "update", {{"id", "b1"}, {"category", nullptr}, {"paid", true}, {"_owner", "ana"}})}},
        {"a row inserted and deleted unsent never goes out",
         {{"ana", "b1", "insert", OrderedJson{{"id", "b1"}}},
          {"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"amount", 3}}},
          {"ana", "b1", "delete"}},
         {}},
        {"changes queued one by one before (insert, update) go with the delete too",
         {},  // written below with plain inserts
         {}},
        {"a delete takes the place of the updates before it",
         {{"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"title", "a"}}},
          {"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"title", "b"}}},
          {"ana", "b1", "delete"}},
         {change("b1", "delete", {{"_owner", "ana"}})}},
        {"a change after a delete is queued after it",
         {{"ana", "b1", "delete"}, {"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"title", "otra vez"}}}},
         {change("b1", "delete", {{"_owner", "ana"}}),
          change("b1", "update", {{"id", "b1"}, {"title", "otra vez"}, {"_owner", "ana"}})}},
        {"other rows between the changes keep their place",
         {{"ana", "b1", "insert", OrderedJson{{"id", "b1"}, {"amount", 1}}},
          {"ana", "b2", "insert", OrderedJson{{"id", "b2"}}},
          {"ana", "b1", "update", OrderedJson{{"id", "b1"}, {"amount", 2}}}},
         {change("b1", "insert", {{"id", "b1"}, {"amount", 2}, {"_owner", "ana"}}),
          change("b2", "insert", {{"id", "b2"}, {"_owner", "ana"}})}},
        {"each account's changes stay its own",
         {{"ana", "b1", "insert", OrderedJson{{"id", "b1"}, {"amount", 1}}},
          {"bea", "b1", "update", OrderedJson{{"id", "b1"}, {"amount", 2}}},
          {"bea", "b1", "delete"}},
         {change("b1", "insert", {{"id", "b1"}, {"amount", 1}, {"_owner", "ana"}}),
          change("b1", "delete", {{"_owner", "bea"}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::await(db->customStatement(QStringLiteral("DELETE FROM sync_queue")));
        // This case has no changes of its own. It writes three rows one by one through enqueue,
        // with the owner already in their payloads, then a folded delete, and expects that delete
        // to remove all of them.
        if (std::string_view(c.name).starts_with("changes queued one by one")) {
            // As an earlier version queued them: one row each.
            for (const char* op : {"insert", "update", "update"}) {
                // enqueue does not fold, so each of these writes leaves its own queue row.
                test::await(engine().enqueue(QStringLiteral("budget_entries"), QStringLiteral("b1"), QString::fromLatin1(op),
                                             OrderedJson{{"id", "b1"}, {"_owner", "ana"}}));
            }
            write({"ana", "b1", "delete"});
        }
        for (const Change& w : c.changes) {
            write(w);
        }
        // In the "each account" case, Bea's update and delete of b1 fold into one delete under
        // Bea. Ana's insert of the same id stays untouched.
        EXPECT_EQ(queue(), c.queued);
    }

    // A change on its way to the cloud (or tried and failed) takes no later change.
    for (const char* later : {"update", "delete"}) {
        SCOPED_TRACE(later);
        test::await(db->customStatement(QStringLiteral("DELETE FROM sync_queue")));
        write({"ana", "b1", "insert", OrderedJson{{"id", "b1"}, {"amount", 1}}});
        write({"ana", "b1", "sent"});
        const bool isDelete = std::string_view(later) == "delete";
        write({"ana", "b1", later, isDelete ? std::nullopt : std::optional(OrderedJson{{"id", "b1"}, {"amount", 2}})});
        write({"ana", "b1", isDelete ? "delete" : "update",
               isDelete ? std::nullopt : std::optional(OrderedJson{{"id", "b1"}, {"title", "x"}})});
        const QueuedChange sent{"b1", "insert", {{"id", "b1"}, {"amount", 1}, {"_owner", "ana"}}, 1};
        // The later changes land in rows of their own after the tried insert. The two updates fold
        // into one (amount 2 and title "x"); the two deletes are expected as two rows.
        EXPECT_EQ(queue(), isDelete ? (std::vector<QueuedChange>{sent, change("b1", "delete", {{"_owner", "ana"}}),
                                                                 change("b1", "delete", {{"_owner", "ana"}})})
                                    : (std::vector<QueuedChange>{
                                          sent, change("b1", "update", {{"id", "b1"}, {"amount", 2}, {"title", "x"}, {"_owner", "ana"}})}));
    }
}

TEST_F(SyncQueueTest, TheCountsAreKeptByOwnerWithEveryChangeWhoeverWritesTheQueue)
{
    // Offline, so no cycle sends anything while the counts are checked.
    network->setOnline(false);
    EXPECT_TRUE(kept().empty());
    write({"ana", "b1", "insert", OrderedJson{{"id", "b1"}}});
    write({"ana", "b1", "update", OrderedJson{{"amount", 2}}});  // folded: still one
    write({"local-guest-user", "b2", "insert", OrderedJson{{"id", "b2"}}});
    write({"bea", "b3", "update", OrderedJson{{"id", "b3"}}});
    write({"ana", "b4", "insert", OrderedJson{{"id", "b4"}}});
    write({"ana", "b4", "delete"});  // both gone
    // Tracing the writes gives these counts. b1's insert and update fold into one; b4's insert and
    // delete vanish. That leaves one row each for ana, bea and the guest.
    EXPECT_EQ(kept(), (std::map<std::string, qint64>{{"ana", 1}, {"bea", 1}, {"local-guest-user", 1}}));
    EXPECT_EQ(kept(), counted());

    // Another program on the file (an earlier version among them) writes the queue its own way:
    // rows of no recorded account, a payload that is not JSON, an owner that is not text, a
    // payload rewritten under another owner, a row sent and removed.
    sqlite3* other = nullptr;
    // A second connection to the same file writes the queue without the engine's code. This checks
    // whether the stored counts follow those writes too.
    ASSERT_EQ(sqlite3_open(dir.file(QStringLiteral("plenora.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
    // Waits up to five seconds on a locked file rather than failing straight away.
    sqlite3_busy_timeout(other, 5000);
    for (const char* sql :
         {R"(INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) VALUES ('habits', 'h1', 'insert', '{"id":"h1"}', 1))",
          R"(INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) VALUES ('habits', 'h2', 'insert', NULL, 1))",
          R"(INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) VALUES ('habits', 'h3', 'insert', '{roto', 1))",
          R"(INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) VALUES ('habits', 'h4', 'insert', '{"_owner":7}', 1))",
          R"(UPDATE sync_queue SET payload = '{"id":"b3","_owner":"ana"}' WHERE entity_id = 'b3')",
          R"(DELETE FROM sync_queue WHERE entity_id = 'b2')"}) {
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(other);
    // Tracing the other connection's writes: h1 has no owner, h2 a NULL payload and h3 unreadable
    // JSON, giving 3 with no owner. h4's owner 7 counts as other. b3, rewritten to ana, makes ana
    // 2 and removes bea. Deleting b2 removes the guest.
    EXPECT_EQ(kept(), (std::map<std::string, qint64>{{"(none)", 3}, {"(other)", 1}, {"ana", 2}}));
    EXPECT_EQ(kept(), counted());
    // No session, so nothing is mine. Ana's two rows and the non-text owner make others 3, and the
    // three rows without an owner are counted apart.
    const SyncEngine::QueueCounts counts = test::await(engine().countQueue());
    EXPECT_EQ(counts.mine, 0);
    EXPECT_EQ(counts.withoutOwner, 3);  // changes of no recorded account are counted apart
    EXPECT_EQ(counts.others, 3);
    EXPECT_EQ(counts.guest, 0);

    // The count reads the few kept rows, not the queue.
    const platform::sql::ResultSet plan =
        test::await(db->customSelect(QStringLiteral("EXPLAIN QUERY PLAN ") + SyncEngine::countStatement()));
    // Every row of the plan must be a scan of the small counts table, never a read of sync_queue.
    for (int i = 0; i < plan.rowCount(); ++i) {
        const QString detail = std::get<QString>(plan.at(i, plan.indexOf(QStringLiteral("detail"))));
        EXPECT_EQ(detail, QStringLiteral("SCAN sync_queue_counts"));
    }

    // A file whose queue was written before the counts were kept gets them at its next opening,
    // once.
    for (const char* drop : {"DROP TRIGGER sync_queue_counts_insert", "DROP TRIGGER sync_queue_counts_delete",
                             "DROP TRIGGER sync_queue_counts_update", "DROP TABLE sync_queue_counts"}) {
        test::await(db->customStatement(QString::fromLatin1(drop)));
    }
    const std::map<std::string, qint64> before = counted();
    for (int opening = 0; opening < 2; ++opening) {
        // The engine goes before the database it reads is closed under it.
        container.invalidate(syncEngineProvider);
        test::await(db->close());
        db = std::make_unique<AppDatabase>(dir.file(QStringLiteral("plenora.sqlite")));
        // The first opening rebuilds the counts from the queue. The second must find them equal
        // again, not added a second time.
        EXPECT_EQ(kept(), before);
    }
}

TEST_F(SyncQueueTest, TheCloudHoldsTheSameRowsAfterAPushWithTheChangesFoldedOrOneByOne)
{
    // Ana's changes, queued before her session starts.
    const std::string owner = (*cloud.user(QStringLiteral("ana@example.com")))["id"].get<std::string>();
    const QString uid = QString::fromStdString(owner);
    // The same changes of rows "f-..." folded as the repositories queue them, of rows "u-..."
    // one queue row each (as enqueue writes them).
    int folded = 0;
    for (const char* prefix : {"f-", "u-"}) {
        // "f-" rows are queued through queueEntry, which folds. "u-" rows go through enqueue, one
        // row per change.
        const bool fold = prefix[0] == 'f';
        const auto id = [prefix](const char* name) { return std::string(prefix) + name; };
        // Rows the cloud has already.
        cloud.putRow(QStringLiteral("budget_entries"),
                     {{"id", id("old")}, {"user_id", owner}, {"title", "Viejo"}, {"amount", 10}});
        cloud.putRow(QStringLiteral("goals"), {{"id", id("gone")}, {"user_id", owner}, {"title", "Meta"}});
        struct Step {
            const char* table;
            std::string rowId;
            const char* op;
            std::optional<OrderedJson> payload;
        };
        // The same thirteen changes for both prefixes. They include updates that fold, inserts
        // later deleted and two inserts of one daily plan.
        const std::vector<Step> steps = {
            {"budget_entries", id("b1"), "insert", OrderedJson{{"id", id("b1")}, {"title", "Luz"}, {"amount", 0}}},
            {"budget_entries", id("b1"), "update", OrderedJson{{"id", id("b1")}, {"amount", 4}}},
            {"habit_logs", id("l1"), "insert", OrderedJson{{"id", id("l1")}, {"habit_id", id("h")}}},
            {"budget_entries", id("b1"), "update", OrderedJson{{"id", id("b1")}, {"amount", 45.5}, {"category", nullptr}}},
            {"budget_entries", id("b2"), "insert", OrderedJson{{"id", id("b2")}, {"title", "Agua"}}},
            {"habit_logs", id("l1"), "delete", std::nullopt},
            {"budget_entries", id("old"), "update", OrderedJson{{"id", id("old")}, {"title", "Nuevo"}}},
            {"budget_entries", id("b2"), "update", OrderedJson{{"id", id("b2")}, {"amount", 7}}},
            {"budget_entries", id("b2"), "delete", std::nullopt},
            {"goals", id("gone"), "update", OrderedJson{{"id", id("gone")}, {"title", "Otra"}}},
            {"goals", id("gone"), "delete", std::nullopt},
            {"daily_plans", id("d1"), "insert", OrderedJson{{"id", id("d1")}, {"atemporal_month", 1}}},
            {"daily_plans", id("d1"), "insert", OrderedJson{{"id", id("d1")}, {"atemporal_day", 3}, {"notes", nullptr}}},
        };
        const qint64 queuedBefore = queued();
        for (const Step& s : steps) {
            if (fold) {
                test::await(db->writeTogether(engine().queueEntry(uid, QString::fromLatin1(s.table),
                                                                  QString::fromStdString(s.rowId),
                                                                  QString::fromLatin1(s.op), s.payload),
                                              {QStringLiteral("sync_queue")}));
            } else {
                OrderedJson body = s.payload.value_or(OrderedJson::object());
                // enqueue adds no owner, so it is written into the body under the queue's owner
                // key.
                body[kQueueOwnerKey] = owner;
                // One plain queue row a change, the owner in its payload.
                test::await(engine().enqueue(QString::fromLatin1(s.table), QString::fromStdString(s.rowId),
                                             QString::fromLatin1(s.op), body));
                // One second per row keeps the "u-" rows' created_at values apart.
                platform::Clock::advance(std::chrono::seconds(1));
            }
        }
        if (fold) {
            folded = int(queued() - queuedBefore);
        } else {
            // Without folding, every step is its own row: thirteen.
            EXPECT_EQ(queued() - queuedBefore, qint64(steps.size()));
        }
    }
    // b1's three changes fold to one, and old's update stays. gone's update and delete leave one
    // delete, and d1's two inserts become one. l1 and b2 were inserted and deleted, so they leave
    // nothing.
    EXPECT_EQ(folded, 4);  // b1, old, gone (its delete) and d1; nothing of l1 and b2
    EXPECT_EQ(signIn(), uid);
    // One cycle has to send both kinds of row, all of them Ana's, and empty the queue.
    test::await(engine().syncNow());
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(state().uiState, SyncUiState::idle);

    // Each table's rows of either kind, without their prefix and push time.
    const auto rowsOf = [this](const char* table, char kind) {
        std::map<std::string, nlohmann::json> out;
        for (const auto& row : cloud.rows(QString::fromLatin1(table))) {
            std::string id = row["id"].get<std::string>();
            // Keeps only rows whose id starts with the given prefix letter.
            if (id[0] != kind) {
                continue;
            }
            nlohmann::json r = nlohmann::json::parse(row.dump());
            // The push time differs between the two kinds, so it is left out of the comparison.
            r.erase("updated_at");
            for (auto member : r.items()) {
                auto& value = member.value();
                // Values that start with the prefix, such as habit_id "f-h", lose it, so that
                // folded and unfolded rows compare equal.
                if (value.is_string() && value.get<std::string>().starts_with(std::string(1, kind) + "-")) {
                    value = value.get<std::string>().substr(2);
                }
            }
            out[id.substr(2)] = r;
        }
        return out;
    };
    for (const char* table : {"budget_entries", "habit_logs", "goals", "daily_plans"}) {
        SCOPED_TRACE(table);
        // Folded or not, the cloud must end with the same rows.
        EXPECT_EQ(rowsOf(table, 'f'), rowsOf(table, 'u'));
    }
    EXPECT_EQ(rowsOf("budget_entries", 'f').at("b1"),
              (nlohmann::json{{"id", "b1"}, {"title", "Luz"}, {"amount", 45.5}, {"category", nullptr}, {"user_id", owner}}));
    // Updating old's title left its amount of 10 as the cloud already had it.
    EXPECT_EQ(rowsOf("budget_entries", 'f').at("old")["amount"], 10);
    EXPECT_FALSE(rowsOf("goals", 'f').contains("gone"));
}

TEST_F(SyncQueueTest, AChangeMadeWhileItsRowsEarlierChangeIsOnItsWayIsSentAfterIt)
{
    const QString uid = signIn();
    // Offline while queuing, so the session's own cycle cannot send these rows yet.
    network->setOnline(false);
    const auto queueChange = [&](const char* id, const char* op, std::optional<OrderedJson> payload) {
        test::await(db->writeTogether(engine().queueEntry(uid, QStringLiteral("budget_entries"), QString::fromLatin1(id),
                                                          QString::fromLatin1(op), std::move(payload)),
                                      {QStringLiteral("sync_queue")}));
    };
    queueChange("b0", "insert", OrderedJson{{"id", "b0"}});
    for (const char* id : {"b1", "b2", "b3"}) {
        queueChange(id, "insert", OrderedJson{{"id", id}, {"amount", 1}});
    }
    // The cloud takes its time over each upsert.
    std::atomic<int> posts{0};
    cloud.setInterceptor([&posts](const test::FakeHttpRequest& r) -> std::optional<test::FakeHttpReply> {
        if (r.method == "POST" && r.path.startsWith(QLatin1String("/rest/v1/"))) {
            ++posts;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return std::nullopt;
    });
    network->setOnline(true);
    auto cycle = engine().syncNow();
    // While b0 goes out, b1 (read by the pass, not sent yet) gets a new amount, which goes out
    // with it; while b2 goes out, it gets another, sent after it; while b3 goes out, it is
    // deleted.
    ASSERT_TRUE(test::waitUntil([&] { return posts.load() == 1; }));
    queueChange("b1", "update", OrderedJson{{"id", "b1"}, {"amount", 2}});
    ASSERT_TRUE(test::waitUntil([&] { return posts.load() == 3; }));
    queueChange("b2", "update", OrderedJson{{"id", "b2"}, {"amount", 4}});
    ASSERT_TRUE(test::waitUntil([&] { return posts.load() == 4; }));
    queueChange("b3", "delete", std::nullopt);
    test::await(std::move(cycle));
    test::await(engine().syncNow());
    EXPECT_EQ(queued(), 0);
    std::map<std::string, nlohmann::json> amounts;
    for (const auto& row : cloud.rows(QStringLiteral("budget_entries"))) {
        // A row with no amount maps to null. b0 was inserted without one.
        amounts[row["id"].get<std::string>()] = row.contains("amount") ? nlohmann::json(row["amount"]) : nlohmann::json();
    }
    // b1's later amount went with its first send, b2's was sent after it, and b3 was deleted.
    EXPECT_EQ(amounts, (std::map<std::string, nlohmann::json>{{"b0", nullptr}, {"b1", 2}, {"b2", 4}}));
    // Cleared because the interceptor captures the local posts counter by reference.
    cloud.setInterceptor({});
}

TEST_F(SyncEngineTest, ABadQueuedChangeIsSetAsideWithItsBytesAndTheChangesAfterItGoOut)
{
    // Between Ana's good changes, rows that can never be sent: unreadable payloads, a table
    // name the cloud client refuses, and a change the cloud refuses for good.
    const QString owned = QStringLiteral(R"({"id":"%1","_owner":"%2"})");
    struct Bad {
        const char* what;
        QString entity;
        QString payload;
    };
    const std::vector<Bad> bad = {
        {"a JSON array", QStringLiteral("habits"), QStringLiteral(R"([{"id":"x1"}])")},
        {"not JSON", QStringLiteral("habits"), QStringLiteral(R"({"id":"x2",)")},
        {"an owner that is no text", QStringLiteral("habits"), QStringLiteral(R"({"id":"x3","_owner":7})")},
        {"no table name", QStringLiteral("habits; borrar"), owned.arg(QStringLiteral("x4"), ana)},
        {"refused by the cloud", QStringLiteral("habits"), owned.arg(QStringLiteral("rechazada"), ana)},
    };
    enqueue("habits", QStringLiteral("h0"), "insert", OrderedJson{{"id", "h0"}});
    // The queue alternates good and bad rows: h0, x0, h1, x1, up to x4 and h5. Each bad row thus
    // sits between two that must go out.
    for (size_t i = 0; i < bad.size(); ++i) {
        enqueueRaw(bad[i].entity, QStringLiteral("x%1").arg(i), bad[i].payload);
        enqueue("habits", QStringLiteral("h%1").arg(i + 1), "insert", OrderedJson{{"id", "h" + std::to_string(i + 1)}});
    }
    // Only the row whose id is "rechazada" is refused, with a 400 reply.
    cloud.setInterceptor([](const test::FakeHttpRequest& r) -> std::optional<test::FakeHttpReply> {
        if (r.method == "POST" && r.body.contains("\"rechazada\"")) {
            return test::FakeHttpReply::json(R"({"message":"la fila no cumple las reglas","code":"23514"})", 400);
        }
        return std::nullopt;
    });
    signIn();
    // Waits for the session's own cycle, then runs one more, so that rows set aside stay aside.
    ASSERT_TRUE(test::waitUntil([&] { return state().uiState == SyncUiState::idle && state().lastSyncAt; }));
    test::await(engine().syncNow());

    EXPECT_EQ(cloudIds("habits"), (QStringList{"h0", "h1", "h2", "h3", "h4", "h5"}));
    EXPECT_FALSE(state().message.has_value());
    EXPECT_EQ(state().pendingCount, 0);
    // All five bad rows were set aside, including the three with unreadable or non-text owners,
    // since withoutOwner stays 0.
    EXPECT_EQ(state().setAside, 5);
    EXPECT_EQ(state().waitingForOthers, 0);
    EXPECT_EQ(state().withoutOwner, 0);
    // Kept as they were written, and never sent again.
    const auto rows = test::await(db->select(db->syncQueue()).orderBy({db->syncQueue().id().asc()}).get());
    ASSERT_EQ(rows.size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].what);
        EXPECT_EQ(rows[i].entity(), bad[i].entity);
        EXPECT_EQ(rows[i].payload(), bad[i].payload);
        // attempts -1 marks a row as set aside. Entity and payload are kept exactly as they were
        // written.
        EXPECT_EQ(rows[i].attempts(), -1);
    }
    const size_t posts = tableRequests("POST").size();
    test::await(engine().syncNow());
    // A further cycle sends no new POSTs: the set-aside rows are never tried again.
    EXPECT_EQ(tableRequests("POST").size(), posts);
    EXPECT_EQ(state().setAside, 5);

    // Said once in Ajustes, beside the badge's "Al día".
    SettingsScreen page(container);
    EXPECT_EQ(page.syncTile()->subtitleLabel()->text(), QStringLiteral("Al día"));
    EXPECT_FALSE(page.waitingTile()->isHidden());
    EXPECT_EQ(page.waitingTile()->subtitleLabel()->text(),
              QStringLiteral("5 cambios no se pudieron enviar a la nube: se guardan aparte en este equipo y los "
                             "demás se envían."));
}

TEST_F(SyncEngineTest, ASessionRenewalRefusedOnTheWayLeavesTheChangeQueuedNotSetAside)
{
    enqueue("habits", QStringLiteral("h1"), "insert", OrderedJson{{"id", "h1"}});
    signIn();
    ASSERT_TRUE(test::waitUntil([&] { return state().uiState == SyncUiState::idle && state().lastSyncAt; }));
    enqueue("habits", QStringLiteral("h2"), "insert", OrderedJson{{"id", "h2"}});
    // The session has expired: the push renews it first, and the cloud refuses the renewal with
    // the same 400 a refused row gets.
    cloud.setInterceptor([](const test::FakeHttpRequest& r) -> std::optional<test::FakeHttpReply> {
        // Only the token renewal is refused. The table requests themselves would still be
        // accepted.
        if (r.path == QLatin1String("/auth/v1/token")) {
            return test::FakeHttpReply::json(R"({"error":"invalid_grant","error_description":"Token caducado"})", 400);
        }
        return std::nullopt;
    });
    // Three hours on, the session must be renewed before the push, and the renewal is refused.
    platform::Clock::advance(std::chrono::hours(3));
    test::await(engine().syncNow());
    const auto rows = test::await(db->select(db->syncQueue()).get());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].entityId(), QStringLiteral("h2"));
    // The row was tried, so attempts is not -1. A refused renewal with the same 400 as a refused
    // row still does not set the change aside.
    EXPECT_GE(rows[0].attempts(), 0);  // tried, not set aside
    EXPECT_EQ(state().setAside, 0);
    EXPECT_EQ(cloudIds("habits"), QStringList{"h1"});
}

TEST_F(SyncEngineTest, ChangesOfNoRecordedAccountAreNeverSentAndAreCountedApart)
{
    // As builds before owners were recorded left them: no owner in the payload, or no payload.
    test::await(engine().enqueue(QStringLiteral("habits"), QStringLiteral("v1"), QStringLiteral("insert"),
                                 OrderedJson{{"id", "v1"}, {"title", "De antes"}}));
    enqueueRaw(QStringLiteral("habits"), QStringLiteral("v2"), std::nullopt);
    // A delete queued with no payload has no owner either.
    test::await(engine().enqueue(QStringLiteral("goals"), QStringLiteral("v3"), QStringLiteral("delete")));
    enqueue("habits", QStringLiteral("h1"), "insert", OrderedJson{{"id", "h1"}});
    signIn();
    ASSERT_TRUE(test::waitUntil([&] { return state().uiState == SyncUiState::idle && state().lastSyncAt; }));
    test::await(engine().syncNow());

    // Only Ana's own change went out; the three others stay, counted apart.
    EXPECT_EQ(cloudIds("habits"), QStringList{"h1"});
    // Not even goals' delete is sent. A row without an owner never goes out, whatever its
    // operation.
    EXPECT_TRUE(tableRequests("DELETE").empty());
    EXPECT_EQ(queued(), 3);
    EXPECT_EQ(state().pendingCount, 0);
    // All three rows without an owner are counted apart from Ana's pending count, which is 0.
    EXPECT_EQ(state().withoutOwner, 3);
    EXPECT_EQ(state().setAside, 0);
    SettingsScreen page(container);
    EXPECT_EQ(page.syncTile()->subtitleLabel()->text(), QStringLiteral("Al día"));
    EXPECT_EQ(page.waitingTile()->subtitleLabel()->text(),
              QStringLiteral("3 cambios de una versión anterior, sin cuenta anotada, se quedan en este equipo: no se "
                             "envían a la nube."));
}

TEST(SyncEngineLocalTest, WithoutACloudTheQueueGrowsAndACycleSaysModoLocal)
{
    // No fixture: nothing overrides the network and no fake cloud or process client is set up,
    // only a database.
    test::TempDir dir;
    AppDatabase db(dir.file(QStringLiteral("plenora.sqlite")));
    ProviderContainer container;
    AppDatabase* raw = &db;
    container.overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
    auto& engine = container.notifier(syncEngineProvider);
    EXPECT_EQ(container.read(syncEngineProvider).pendingCount, 0);
    // enqueue does not fold, so the insert and the delete of x stay as two rows.
    test::await(engine.enqueue(QStringLiteral("habits"), QStringLiteral("x"), QStringLiteral("insert"),
                               OrderedJson{{"id", "x"}}));
    test::await(engine.enqueue(QStringLiteral("habits"), QStringLiteral("x"), QStringLiteral("delete")));
    test::await(engine.syncNow());
    // Queued without an account, they are counted apart from what an account sends.
    EXPECT_EQ(container.read(syncEngineProvider).withoutOwner, 2);
    EXPECT_EQ(container.read(syncEngineProvider).pendingCount, 0);
    EXPECT_EQ(container.read(syncEngineProvider).message, QStringLiteral("Modo local"));
    const auto rows = test::await(db.select(db.syncQueue()).orderBy({db.syncQueue().id().asc()}).get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].payload(), QStringLiteral(R"({"id":"x"})"));
    EXPECT_EQ(rows[1].payload(), std::nullopt);
    // The delete has no payload and was never tried.
    EXPECT_EQ(rows[1].attempts(), 0);
}

}  // namespace

namespace plenora {
namespace {

TEST(SyncEngineLocalTest, AfterARestartTheCountShowsWhatWaitsInTheQueue)
{
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("plenora.sqlite"));
    {
        AppDatabase db(file);
        ProviderContainer container;
        AppDatabase* raw = &db;
        container.overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
        auto& engine = container.notifier(syncEngineProvider);
        // Queued as the repositories queue theirs: under the account that made them.
        const QString me = container.read(currentUserIdProvider);
        for (const char* id : {"a", "b", "c"}) {
            test::await(db.writeTogether(engine.queueEntry(me, QStringLiteral("habits"), QString::fromLatin1(id),
                                                           QStringLiteral("insert"), OrderedJson{{"id", id}}),
                                         {QStringLiteral("sync_queue")}));
            test::await(engine.queued());
        }
        // Each queued() call recounted, so all three of this user's changes are pending.
        ASSERT_EQ(container.read(syncEngineProvider).pendingCount, 3);
    }
    // The program starts again over the same file, with no cloud: no cycle counts the queue.
    AppDatabase db(file);
    ProviderContainer container;
    AppDatabase* raw = &db;
    container.overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
    // Reading the provider is what builds the engine. No syncNow follows.
    container.read(syncEngineProvider);
    // The count must arrive from the engine alone, read from the queue the file kept.
    EXPECT_TRUE(test::waitUntil([&] { return container.read(syncEngineProvider).pendingCount == 3; }));
    // The badge shows the pending number as its text.
    EXPECT_EQ(syncBadgeLook(container.read(syncEngineProvider)).text, QStringLiteral("3"));
}

}  // namespace
}  // namespace plenora
