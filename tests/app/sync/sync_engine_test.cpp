#include "core/config/app_config.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_repository.h"
#include "data/repositories/habit_repository.h"
#include "features/settings/settings_screen.h"
#include "features/settings/settings_widgets.h"
#include "features/sync/sync_engine.h"
#include "core/theme/themed_label.h"
#include "platform/cloud/cloud_client.h"
#include "platform/net/fake_connectivity.h"
#include "platform/store/secure_storage.h"
#include "platform/system/clock.h"
#include "support/await.h"
#include "support/fake_cloud.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace plenora;
using nlohmann::ordered_json;
using platform::ProviderContainer;

namespace {

// A container whose database is a temp file, whose cloud is the fake cloud and whose network
// is a switch.
class SyncEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::setFixed(QDateTime(QDate(2025, 6, 18), QTime(10, 30)));
        for (const char* t : {"habits", "habit_logs", "goals", "budget_entries", "daily_plans", "calendar_events"}) {
            cloud.addTable(QString::fromLatin1(t));
        }
        ana = cloud.addUser(QStringLiteral("ana@example.com"), QStringLiteral("secreta123"));
        AppConfig::applyRuntime({}, {}, cloud.url().toString(), cloud.anonKey(), {});
        client = std::make_shared<platform::CloudClient>(cloud.url(), cloud.anonKey(),
                                                         std::make_shared<platform::MemorySecureStorage>());
        test::await(client->initialize());
        setProcessCloudClient(client);
        db = std::make_unique<AppDatabase>(dir.file(QStringLiteral("plenora.sqlite")));
        AppDatabase* raw = db.get();
        container.overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
        container.overrideProvider(connectivityProvider,
                                   [this](platform::Ref&) -> std::shared_ptr<platform::Connectivity> { return network; });
        // The engine's first cycle, scheduled when it is made, runs before any session exists.
        engine();
        test::waitUntil([] { return false; }, std::chrono::milliseconds(30));
        EXPECT_EQ(state().message, QStringLiteral("Modo local"));
    }
    void TearDown() override
    {
        setProcessCloudClient(nullptr);
        AppConfig::resetForTesting();
        platform::Clock::reset();
    }

    SyncEngine& engine() { return container.notifier(syncEngineProvider); }
    const SyncEngineState& state() { return container.read(syncEngineProvider); }
    QString signIn()
    {
        const auto session = test::await(client->signInWithPassword(QStringLiteral("ana@example.com"),
                                                                    QStringLiteral("secreta123")));
        container.notifier(authProvider).setAuthState(AuthNotifier::cloudState(session.user));
        return session.user.id;
    }
    // A change of Ana's queued as the repositories queue theirs: its entry written with its
    // account, then the engine told.
    void enqueue(const char* table, const QString& id, const char* op, std::optional<ordered_json> payload)
    {
        test::await(db->writeTogether({engine().queueEntry(ana, QString::fromLatin1(table), id, QString::fromLatin1(op),
                                                           std::move(payload))},
                                      {QStringLiteral("sync_queue")}));
        test::await(engine().queued());
        platform::Clock::advance(std::chrono::seconds(1));
    }
    // A queue row as some other writer left it: its columns as given.
    void enqueueRaw(const QString& entity, const QString& id, std::optional<QString> payload)
    {
        test::await(db->customStatement(
            QStringLiteral("INSERT INTO sync_queue (entity, entity_id, operation, payload, created_at) VALUES (?, ?, "
                           "'insert', ?, ?)"),
            {entity, id, payload ? platform::sql::BindValue(*payload) : platform::sql::BindValue(),
             platform::Clock::now()},
            {QStringLiteral("sync_queue")}));
        platform::Clock::advance(std::chrono::seconds(1));
    }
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
            if (r.method == method && r.path.startsWith(QLatin1String("/rest/v1/"))) {
                out.push_back(r);
            }
        }
        return out;
    }
    qint64 queued() { return test::await(db->select(db->syncQueue()).count()); }

    test::TempDir dir;
    test::FakeCloud cloud;
    QString ana;
    std::shared_ptr<platform::CloudClient> client;
    std::shared_ptr<platform::FakeConnectivity> network = std::make_shared<platform::FakeConnectivity>();
    std::unique_ptr<AppDatabase> db;
    ProviderContainer container;
};

TEST_F(SyncEngineTest, WithoutASessionRowsWaitInLocalModeThenGoOutInOrderWithTheirStamps)
{
    ordered_json first{{"id", "h1"}, {"title", "Leer"}, {"user_id", "otro"}, {"updated_at", "ayer"}};
    enqueue("habits", QStringLiteral("h1"), "insert", first);
    enqueue("budget_entries", QStringLiteral("b1"), "update", std::nullopt);
    enqueue("goals", QStringLiteral("g1"), "delete", std::nullopt);
    test::await(engine().syncNow());
    EXPECT_EQ(state().message, QStringLiteral("Modo local"));
    EXPECT_EQ(queued(), 3);
    EXPECT_TRUE(tableRequests("POST").empty());

    const QString uid = signIn();
    test::await(engine().syncNow());
    const auto posts = tableRequests("POST");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].path, QStringLiteral("/rest/v1/habits"));
    EXPECT_EQ(ordered_json::parse(posts[0].body.toStdString()),
              (ordered_json{{"id", "h1"}, {"title", "Leer"}, {"user_id", uid.toStdString()},
                            {"updated_at", "2025-06-18T10:30:03.000"}}));
    EXPECT_EQ(posts[1].path, QStringLiteral("/rest/v1/budget_entries"));
    EXPECT_EQ(ordered_json::parse(posts[1].body.toStdString()),
              (ordered_json{{"user_id", uid.toStdString()}, {"updated_at", "2025-06-18T10:30:03.000"}}));
    const auto deletes = tableRequests("DELETE");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].path, QStringLiteral("/rest/v1/goals"));
    EXPECT_EQ(deletes[0].rawQuery, QByteArray("id=eq.g1"));
    EXPECT_TRUE(deletes[0].body.isEmpty());
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(state().uiState, SyncUiState::idle);
    EXPECT_EQ(state().pendingCount, 0);
    EXPECT_FALSE(state().message.has_value());
    EXPECT_TRUE(state().lastSyncAt.has_value());
}

TEST_F(SyncEngineTest, AFailureAtTheThirdRowKeepsItAndTheNextCycleResumesThere)
{
    for (int i = 1; i <= 5; ++i) {
        enqueue("habits", QStringLiteral("h%1").arg(i), "insert", ordered_json{{"id", "h" + std::to_string(i)}});
    }
    signIn();
    cloud.setInterceptor([](const test::FakeHttpRequest& r) -> std::optional<test::FakeHttpReply> {
        if (r.method == "POST" && r.body.contains("\"h3\"")) {
            return test::FakeHttpReply::json(R"({"message":"fila rechazada"})", 500);
        }
        return std::nullopt;
    });
    test::await(engine().syncNow());
    EXPECT_EQ(state().uiState, SyncUiState::error);
    EXPECT_EQ(state().message, QStringLiteral("Exception: fila rechazada"));
    EXPECT_EQ(queued(), 3);

    // Offline keeps the message; a successful cycle clears it.
    network->setOnline(false);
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
    EXPECT_EQ(ids, (QStringList{"h1", "h2", "h3", "h4", "h5"}));
}

TEST_F(SyncEngineTest, PullsAskForChangesSinceTheLastSyncAndRecordANewDevice)
{
    const QString uid = signIn();
    cloud.putRow(QStringLiteral("goals"),
                 {{"id", "g9"}, {"user_id", uid.toStdString()}, {"updated_at", "2025-06-01T00:00:00.000"}});
    test::LogCapture log;
    // The new session's own cycle.
    ASSERT_TRUE(test::waitUntil([&] { return state().lastSyncAt.has_value(); }));
    auto gets = tableRequests("GET");
    ASSERT_EQ(gets.size(), 5u);
    QStringList tables;
    for (const auto& g : gets) {
        tables.append(g.path.mid(9));
        EXPECT_EQ(g.param(QStringLiteral("user_id")), QStringLiteral("eq.") + uid);
        EXPECT_EQ(g.param(QStringLiteral("updated_at")), QStringLiteral("gt.1970-01-01T01:00:00.000"));
    }
    EXPECT_EQ(tables, (QStringList{"habits", "habit_logs", "goals", "budget_entries", "daily_plans"}));
    EXPECT_TRUE(log.contains(QStringLiteral("Pulled goals g9")));
    const auto firstDevice = test::await(db->select(db->userSettings()).getSingleOrNull())->deviceId();

    platform::Clock::advance(std::chrono::minutes(5));
    test::await(engine().syncNow());
    gets = tableRequests("GET");
    EXPECT_EQ(gets.back().param(QStringLiteral("updated_at")), QStringLiteral("gt.2025-06-18T10:30:00.000"));
    const auto second = test::await(db->select(db->userSettings()).getSingleOrNull());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->deviceId(), firstDevice);
    EXPECT_TRUE(second->deviceId().startsWith(QStringLiteral("windows-")));
}

TEST_F(SyncEngineTest, OverlappingRequestsNeverSendARowTwice)
{
    for (int i = 1; i <= 6; ++i) {
        enqueue("habits", QStringLiteral("h%1").arg(i), "insert", ordered_json{{"id", "h" + std::to_string(i)}});
    }
    signIn();
    auto a = engine().syncNow();
    auto b = engine().syncNow();
    auto c = engine().syncNow();
    test::await(std::move(a));
    test::await(std::move(b));
    test::await(std::move(c));
    EXPECT_EQ(tableRequests("POST").size(), 6u);
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(state().uiState, SyncUiState::idle);
}

TEST_F(SyncEngineTest, AnEngineDisposedWhileItsCycleWaitsIsNotTouchedAgainAndTheNextOneSyncsTheRest)
{
    for (int i = 1; i <= 4; ++i) {
        enqueue("habits", QStringLiteral("h%1").arg(i), "insert", ordered_json{{"id", "h" + std::to_string(i)}});
    }
    signIn();
    // Cycles cut short at each of their waits in turn: the engine goes (its provider disposed)
    // while the cycle waits for the queue, the cloud or the database.
    for (int wait = 0; wait < 6; ++wait) {
        auto cycle = engine().syncNow();
        for (int i = 0; i < wait; ++i) {
            QCoreApplication::processEvents();
        }
        container.invalidate(syncEngineProvider);
        test::waitUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    test::await(engine().syncNow());
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(state().uiState, SyncUiState::idle);
}

TEST_F(SyncEngineTest, ARequestThatJoinedACycleEndsWhenItsEngineGoes)
{
    enqueue("habits", QStringLiteral("h1"), "insert", ordered_json{{"id", "h1"}});
    signIn();
    // The engine goes at each of the running cycle's first waits in turn.
    for (int wait = 0; wait < 4; ++wait) {
        SCOPED_TRACE(wait);
        auto running = engine().syncNow();
        auto joined = engine().syncNow();
        for (int i = 0; i < wait; ++i) {
            QCoreApplication::processEvents();
        }
        container.invalidate(syncEngineProvider);
        EXPECT_NO_THROW(test::await(std::move(joined), std::chrono::seconds(3)));
    }
}

TEST_F(SyncEngineTest, EachAccountsChangesGoOutOnlyUnderThatAccountAndANewSessionSyncsAtOnce)
{
    cloud.addUser(QStringLiteral("bea@example.com"), QStringLiteral("secreta456"));
    const auto signInAs = [this](const char* email, const char* password) {
        const auto session = test::await(client->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
        container.notifier(authProvider).setAuthState(AuthNotifier::cloudState(session.user));
        return session.user.id;
    };
    const auto addHabit = [this](const char* title) {
        test::await(container.read(habitRepositoryProvider)->addHabit(QStringLiteral("checkbox"), QString::fromUtf8(title)));
    };
    const auto pushedOwners = [this] {
        std::vector<std::pair<std::string, std::string>> out;  // title, user_id
        for (const auto& r : tableRequests("POST")) {
            const auto body = ordered_json::parse(r.body.toStdString());
            out.emplace_back(body.value("title", ""), body.value("user_id", ""));
        }
        return out;
    };

    network->setOnline(false);
    const std::string ana = signInAs("ana@example.com", "secreta123").toStdString();
    addHabit("Leer");
    test::await(engine().syncNow());
    EXPECT_EQ(state().uiState, SyncUiState::offline);
    const std::string bea = signInAs("bea@example.com", "secreta456").toStdString();
    addHabit("Correr");
    network->setOnline(true);

    // Bea's session: only her own change goes out; Ana's waits.
    test::await(engine().syncNow());
    EXPECT_EQ(pushedOwners(), (std::vector<std::pair<std::string, std::string>>{{"Correr", bea}}));
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(state().uiState, SyncUiState::idle);

    // Ana signs in again: her session syncs by itself, with her change under her own id.
    signInAs("ana@example.com", "secreta123");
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
    container.notifier(authProvider).setAuthState(AppAuthState::google(QStringLiteral("7"), QStringLiteral("g@example.com"), {}));
    EXPECT_TRUE(test::waitUntil([&] { return state().pendingCount == 0 && state().waitingForGuest == 2; }));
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
    EXPECT_EQ(page.waitingTile()->subtitleLabel()->text(),
              QStringLiteral("2 cambios hechos como invitado se quedan en este equipo: no se envían con esta cuenta. "
                             "1 cambio de otra cuenta espera a que esa cuenta vuelva a iniciar sesión."));

    // Her own change offline is hers to send.
    network->setOnline(false);
    addHabit("Meditar");
    EXPECT_EQ(state().pendingCount, 1);
    EXPECT_EQ(page.syncTile()->subtitleLabel()->text(), QStringLiteral("1 pendientes"));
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
    enqueue("habits", QStringLiteral("h0"), "insert", ordered_json{{"id", "h0"}});
    for (size_t i = 0; i < bad.size(); ++i) {
        enqueueRaw(bad[i].entity, QStringLiteral("x%1").arg(i), bad[i].payload);
        enqueue("habits", QStringLiteral("h%1").arg(i + 1), "insert", ordered_json{{"id", "h" + std::to_string(i + 1)}});
    }
    cloud.setInterceptor([](const test::FakeHttpRequest& r) -> std::optional<test::FakeHttpReply> {
        if (r.method == "POST" && r.body.contains("\"rechazada\"")) {
            return test::FakeHttpReply::json(R"({"message":"la fila no cumple las reglas","code":"23514"})", 400);
        }
        return std::nullopt;
    });
    signIn();
    ASSERT_TRUE(test::waitUntil([&] { return state().uiState == SyncUiState::idle && state().lastSyncAt; }));
    test::await(engine().syncNow());

    EXPECT_EQ(cloudIds("habits"), (QStringList{"h0", "h1", "h2", "h3", "h4", "h5"}));
    EXPECT_FALSE(state().message.has_value());
    EXPECT_EQ(state().pendingCount, 0);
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
        EXPECT_EQ(rows[i].attempts(), 1);
    }
    const size_t posts = tableRequests("POST").size();
    test::await(engine().syncNow());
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
    enqueue("habits", QStringLiteral("h1"), "insert", ordered_json{{"id", "h1"}});
    signIn();
    ASSERT_TRUE(test::waitUntil([&] { return state().uiState == SyncUiState::idle && state().lastSyncAt; }));
    enqueue("habits", QStringLiteral("h2"), "insert", ordered_json{{"id", "h2"}});
    // The session has expired: the push renews it first, and the cloud refuses the renewal with
    // the same 400 a refused row gets.
    cloud.setInterceptor([](const test::FakeHttpRequest& r) -> std::optional<test::FakeHttpReply> {
        if (r.path == QLatin1String("/auth/v1/token")) {
            return test::FakeHttpReply::json(R"({"error":"invalid_grant","error_description":"Token caducado"})", 400);
        }
        return std::nullopt;
    });
    platform::Clock::advance(std::chrono::hours(3));
    test::await(engine().syncNow());
    const auto rows = test::await(db->select(db->syncQueue()).get());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].entityId(), QStringLiteral("h2"));
    EXPECT_EQ(rows[0].attempts(), 0);
    EXPECT_EQ(state().setAside, 0);
    EXPECT_EQ(cloudIds("habits"), QStringList{"h1"});
}

TEST_F(SyncEngineTest, ChangesOfNoRecordedAccountAreNeverSentAndAreCountedApart)
{
    // As builds before owners were recorded left them: no owner in the payload, or no payload.
    test::await(engine().enqueue(QStringLiteral("habits"), QStringLiteral("v1"), QStringLiteral("insert"),
                                 ordered_json{{"id", "v1"}, {"title", "De antes"}}));
    enqueueRaw(QStringLiteral("habits"), QStringLiteral("v2"), std::nullopt);
    test::await(engine().enqueue(QStringLiteral("goals"), QStringLiteral("v3"), QStringLiteral("delete")));
    enqueue("habits", QStringLiteral("h1"), "insert", ordered_json{{"id", "h1"}});
    signIn();
    ASSERT_TRUE(test::waitUntil([&] { return state().uiState == SyncUiState::idle && state().lastSyncAt; }));
    test::await(engine().syncNow());

    // Only Ana's own change went out; the three others stay, counted apart.
    EXPECT_EQ(cloudIds("habits"), QStringList{"h1"});
    EXPECT_TRUE(tableRequests("DELETE").empty());
    EXPECT_EQ(queued(), 3);
    EXPECT_EQ(state().pendingCount, 0);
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
    test::TempDir dir;
    AppDatabase db(dir.file(QStringLiteral("plenora.sqlite")));
    ProviderContainer container;
    AppDatabase* raw = &db;
    container.overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
    auto& engine = container.notifier(syncEngineProvider);
    EXPECT_EQ(container.read(syncEngineProvider).pendingCount, 0);
    test::await(engine.enqueue(QStringLiteral("habits"), QStringLiteral("x"), QStringLiteral("insert"),
                               ordered_json{{"id", "x"}}));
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
    EXPECT_EQ(rows[1].attempts(), 0);
}

}  // namespace
