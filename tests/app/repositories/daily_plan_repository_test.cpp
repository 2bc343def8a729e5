/*
 * Tests the daily plan repository through the shared repository fixture. Each test writes rows
 * straight to the table or through the repository, then reads them back with rowsOf and compares
 * the sync queue through queued(). A day is keyed only by month and day, with no year.
 * saveWellness and savePlan take the day first, while getPlan, getPlansForDays and rowsOf take the
 * month first, so argument order matters when adding cases. The clock is frozen at frozenNow() and
 * moved with Clock::advance, so timestamps are compared exactly. The last tests check
 * DailyWellness on its own, without the fixture.
 */
#include "data/repositories/daily_plan_repository.h"

#include "platform/system/uuid.h"
#include "repository_fixture.h"

#include "platform/system/ordered_json.h"

namespace plenora::test {
namespace {

using plenora::platform::OrderedJson;
using platform::Clock;

class DailyPlanRepositoryTest : public RepositoryTest {
protected:
    // The repository is read from the container on every call, so after signIn the test at 176
    // gets the repository of the new user.
    DailyPlanRepository& repo() { return *container->read(dailyPlanRepositoryProvider); }

    // Every user's rows of a day.
    std::vector<DailyPlan> rowsOf(int month, int day)
    {
        // The table is read directly, bypassing the repository, so rows of every user appear here.
        const auto& t = db().dailyPlans();
        auto q = db().select(t);
        // Ordering by user id fixes the index order that the other-users test relies on for
        // rows[0] and rows[1].
        q.where(t.atemporalMonth().equals(month) && t.atemporalDay().equals(day)).orderBy({t.userId().asc()});
        return await(q.get());
    }

    void putPlan(const QString& id, const QString& user, int month, int day, const QDateTime& updatedAt,
                 DailyPlansCompanion::InsertOptions options = {})
    {
        // Written directly with status "pending"; unlike a repository save, this goes through no
        // repository code.
        await(db().insert(db().dailyPlans(), DailyPlansCompanion::insert(id, user, updatedAt, QStringLiteral("pending"),
                                                                         month, day, options)));
    }

    static DailyWellness wellness(int glasses, QStringList lines = {"sol", "café", "familia"})
    {
        // Constructor order is skincare AM, skincare PM, glasses, gratitude lines, brain dump, as
        // the checks at 58 to 62 and 262 confirm.
        return DailyWellness(true, false, glasses, std::move(lines), QStringLiteral("ideas sueltas"));
    }

    static QString keyPayload(const QString& id, int month, int day)
    {
        // The queue payload carries only the day's key, not the saved fields; the expected text is
        // exact, so key order id, month, day matters.
        return QStringLiteral(R"({"id":"%1","atemporal_month":%2,"atemporal_day":%3})").arg(id).arg(month).arg(day);
    }
};

// A first save creates a row with a UUIDv4 id for the guest, stamped at frozenNow(), and maps the
// wellness fields to their columns with gratitude stored as a JSON array.
TEST_F(DailyPlanRepositoryTest, FirstSaveOfADayWritesOneRowAndQueuesOnlyItsKey)
{
    EXPECT_FALSE(await(repo().getPlan(2, 5)).has_value());
    await(repo().saveWellness(5, 2, wellness(3)));

    const std::vector<DailyPlan> rows = rowsOf(2, 5);
    ASSERT_EQ(rows.size(), 1u);
    const DailyPlan& p = rows.front();
    EXPECT_TRUE(platform::isUuidV4(p.id()));
    EXPECT_EQ(p.userId(), kGuest);
    EXPECT_EQ(p.updatedAt(), frozenNow());
    EXPECT_EQ(p.syncStatus(), "pending");
    EXPECT_TRUE(p.skincareAm());
    EXPECT_FALSE(p.skincarePm());
    EXPECT_EQ(p.hydrationGlasses(), 3);
    EXPECT_EQ(p.gratitudeJson(), std::optional<QString>(QStringLiteral(R"(["sol","café","familia"])")));
    EXPECT_EQ(p.brainDump(), std::optional<QString>(QStringLiteral("ideas sueltas")));
    // Groups that were not saved must stay NULL, not become empty text.
    EXPECT_FALSE(p.timeBlocks() || p.eisenhower() || p.paraManana() || p.amTasks() || p.pmTasks() || p.notes() ||
                 p.mood());
    EXPECT_EQ(queued(), (std::vector<Queued>{{"daily_plans", p.id(), "insert", keyPayload(p.id(), 2, 5)}}));
    EXPECT_EQ(await(repo().getPlan(2, 5)), std::optional<DailyPlan>(p));
}

// plan-1 already exists, three days old, with the task, note and mood columns set; two saves each
// give different groups and must update that same row in place.
TEST_F(DailyPlanRepositoryTest, EachSaveRewritesOnlyTheGroupsItIsGiven)
{
    DailyPlansCompanion::InsertOptions stored;
    stored.amTasks = std::optional<QString>(QStringLiteral("am"));
    stored.pmTasks = std::optional<QString>(QStringLiteral("pm"));
    stored.notes = std::optional<QString>(QStringLiteral("notas"));
    stored.mood = std::optional<QString>(QStringLiteral("feliz"));
    putPlan(QStringLiteral("plan-1"), kGuest, 6, 14, frozenNow().addDays(-3), stored);

    const OrderedJson blocks = OrderedJson::parse(R"([{"hour":9,"title":"Trabajo"},{"hour":18,"title":"Gimnasio"}])");
    await(repo().savePlan(14, 6, {.timeBlocks = blocks, .wellness = wellness(5)}));
    Clock::advance(std::chrono::seconds(90));
    OrderedJson quadrants = OrderedJson::object();
    quadrants["hacer"] = {"llamar"};
    quadrants["delegar"] = OrderedJson::array();
    quadrants["programar"] = {"médico", "banco"};
    quadrants["eliminar"] = OrderedJson::array();
    // This save gives no wellness, so the check at 97 proves the wellness from the first save is
    // kept.
    await(repo().savePlan(14, 6, {.eisenhower = quadrants, .paraManana = OrderedJson{"pan"}}));

    const std::vector<DailyPlan> rows = rowsOf(6, 14);
    ASSERT_EQ(rows.size(), 1u);
    const DailyPlan& p = rows.front();
    EXPECT_EQ(p.id(), "plan-1");
    // updatedAt follows the last save, 90 seconds after frozenNow(), not the stored row's older
    // stamp.
    EXPECT_EQ(p.updatedAt(), frozenNow().addSecs(90));
    // Compared against the same serializer's dump, so spacing and key order cannot differ.
    EXPECT_EQ(p.timeBlocks(), std::optional<QString>(QString::fromStdString(blocks.dump())));
    // The expected text keeps the insertion order hacer, delegar, programar, eliminar, so the
    // stored dump must not reorder keys.
    EXPECT_EQ(p.eisenhower(),
              std::optional<QString>(QStringLiteral(R"({"hacer":["llamar"],"delegar":[],"programar":["médico","banco"],"eliminar":[]})")));
    EXPECT_EQ(p.paraManana(), std::optional<QString>(QStringLiteral(R"(["pan"])")));
    EXPECT_EQ(DailyWellness::fromPlan(p), wellness(5));
    EXPECT_EQ(p.amTasks(), std::optional<QString>(QStringLiteral("am")));
    EXPECT_EQ(p.pmTasks(), std::optional<QString>(QStringLiteral("pm")));
    EXPECT_EQ(p.notes(), std::optional<QString>(QStringLiteral("notas")));
    EXPECT_EQ(p.mood(), std::optional<QString>(QStringLiteral("feliz")));

    // Both saves queue the day's key; unsent, the second is folded into the first.
    const Queued entry{"daily_plans", "plan-1", "insert", keyPayload("plan-1", 6, 14)};
    // The expected operation is "insert" even though plan-1 was stored before either save.
    EXPECT_EQ(queued(), (std::vector<Queued>{entry}));
}

TEST_F(DailyPlanRepositoryTest, NewRowsWithoutWellnessTakeTheEmptyWellness)
{
    // A save with no groups at all still creates the day's row.
    await(repo().savePlan(1, 0));
    await(repo().savePlan(2, 0, {.paraManana = OrderedJson::array()}));
    for (int day : {1, 2}) {
        const std::vector<DailyPlan> rows = rowsOf(0, day);
        ASSERT_EQ(rows.size(), 1u);
        const DailyPlan& p = rows.front();
        EXPECT_FALSE(p.skincareAm());
        EXPECT_FALSE(p.skincarePm());
        EXPECT_EQ(p.hydrationGlasses(), 0);
        EXPECT_FALSE(p.gratitudeJson() || p.brainDump() || p.timeBlocks() || p.eisenhower());
    }
    // An empty array that was given is stored as "[]", while day 1, where nothing was given, keeps
    // NULL.
    EXPECT_EQ(rowsOf(0, 2).front().paraManana(), std::optional<QString>(QStringLiteral("[]")));
    EXPECT_FALSE(rowsOf(0, 1).front().paraManana().has_value());
}

// WorkerHold keeps the database worker from running, so all twenty saves start before any write;
// after release they must still produce a single row.
TEST_F(DailyPlanRepositoryTest, TwentyOverlappingFirstSavesLeaveOneRowWithTheLastValues)
{
    WorkerHold hold(db());
    std::vector<QCoro::Task<void>> saves;
    for (int i = 0; i < 20; ++i) {
        // Two empty gratitude lines per save check that empty entries survive the round trip.
        saves.push_back(repo().saveWellness(9, 3, wellness(i, {QStringLiteral("línea %1").arg(i), "", ""})));
    }
    hold.release();
    awaitAll(saves);

    const std::vector<DailyPlan> rows = rowsOf(3, 9);
    ASSERT_EQ(rows.size(), 1u);
    const DailyWellness last = DailyWellness::fromPlan(rows.front());
    // 19 is the last loop index, so the final save's values win.
    EXPECT_EQ(last.hydrationGlasses(), 19);
    EXPECT_EQ(last.gratitude(), (QStringList{"línea 19", "", ""}));
    EXPECT_TRUE(await(repo().getPlan(3, 9)).has_value());

    // The twenty saves' queue entries, unsent, are one.
    EXPECT_EQ(queued(),
              (std::vector<Queued>{{"daily_plans", rows.front().id(), "insert", keyPayload(rows.front().id(), 3, 9)}}));
}

// Two rows exist for the same user and day; getPlan picks the one with the later updatedAt, and a
// save updates it instead of adding a third.
TEST_F(DailyPlanRepositoryTest, ADayWithSeveralStoredRowsUsesTheNewestAndAddsNoOther)
{
    putPlan(QStringLiteral("older"), kGuest, 4, 20, frozenNow().addDays(-2), {.hydrationGlasses = 1});
    putPlan(QStringLiteral("newer"), kGuest, 4, 20, frozenNow().addDays(-1), {.hydrationGlasses = 2});
    EXPECT_EQ(await(repo().getPlan(4, 20))->id(), "newer");

    await(repo().saveWellness(20, 4, wellness(7)));
    const std::vector<DailyPlan> rows = rowsOf(4, 20);
    // Still two rows: the older one is left alone.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(await(repo().getPlan(4, 20))->hydrationGlasses(), 7);
    EXPECT_EQ(queued().back().entityId, "newer");
}

// Rows of user "ana" must be invisible to the guest repository, both for reading and for matching
// a save.
TEST_F(DailyPlanRepositoryTest, OtherUsersRowsAreNeverReadMatchedOrChanged)
{
    putPlan(QStringLiteral("theirs"), QStringLiteral("ana"), 1, 10, frozenNow().addDays(-1), {.hydrationGlasses = 8});
    putPlan(QStringLiteral("theirs-2"), QStringLiteral("ana"), 1, 11, frozenNow().addDays(-1));
    EXPECT_FALSE(await(repo().getPlan(1, 10)).has_value());
    EXPECT_TRUE(await(repo().getPlansForDays(1, {10, 11})).empty());

    await(repo().saveWellness(10, 1, wellness(2)));
    const std::vector<DailyPlan> rows = rowsOf(1, 10);
    // The guest save adds its own row beside ana's, and ana's glasses and timestamp stay as
    // stored.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id(), "theirs");
    EXPECT_EQ(rows[0].hydrationGlasses(), 8);
    EXPECT_EQ(rows[0].updatedAt(), frozenNow().addDays(-1));
    EXPECT_EQ(rows[1].userId(), kGuest);

    // After signIn the same day resolves to ana's stored row.
    signIn(QStringLiteral("ana"));
    EXPECT_EQ(repo().userId(), "ana");
    EXPECT_EQ(await(repo().getPlan(1, 10))->id(), "theirs");
}

TEST_F(DailyPlanRepositoryTest, PlansForDaysGiveEachListedDayOnce)
{
    // An empty day list gives an empty result.
    EXPECT_TRUE(await(repo().getPlansForDays(1, {})).empty());
    for (int day : {27, 28, 30, 31}) {
        putPlan(QStringLiteral("p%1").arg(day), kGuest, 1, day, frozenNow());
    }
    putPlan(QStringLiteral("other-month"), kGuest, 2, 29, frozenNow());
    // Day 29 exists only in month 2, and 31 is listed four times; the result must hold one plan
    // per stored day of month 1.
    const std::vector<DailyPlan> plans = await(repo().getPlansForDays(1, {28, 29, 30, 31, 31, 31, 31}));
    QStringList ids;
    for (const DailyPlan& p : plans) {
        ids.append(p.id());
    }
    // Sorted because the order of the returned plans is not part of what is checked.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"p28", "p30", "p31"}));
}

TEST_F(DailyPlanRepositoryTest, WellnessStreamShowsTheEmptyRecordThenSavesAndFollowsTheUser)
{
    // The family returns the same member for equal keys; DayKey{5,2} and DayKey{2,5} are different
    // days, so field order counts, with the day first as in saveWellness(5, 2).
    const auto& member = dailyWellnessStreamProvider(DayKey{5, 2});
    EXPECT_EQ(&member, &dailyWellnessStreamProvider(DayKey{5, 2}));
    EXPECT_NE(&member, &dailyWellnessStreamProvider(DayKey{2, 5}));

    std::vector<AsyncValue<DailyWellness>> seen;
    QObject context;
    container->listen(member, &context, [&seen](const AsyncValue<DailyWellness>& v) { seen.push_back(v); }, true);
    // The stream first reports loading, then the empty DailyWellness, because no row exists yet.
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_TRUE(seen[0].isLoading());
    EXPECT_EQ(seen[1].value(), DailyWellness());

    await(repo().saveWellness(5, 2, wellness(4)));
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[2].value(), wellness(4));

    signIn(QStringLiteral("ana"));
    // After signIn the stream goes back to loading (seen[3]) and then to the empty record, because
    // ana has no row for that day.
    ASSERT_TRUE(waitUntil([&] { return seen.back().hasValue() && seen.back().value() == DailyWellness(); }));
    EXPECT_TRUE(seen[3].isLoading());
}

TEST(DailyWellnessStreamTest, AFailingQueryShowsTheErrorState)
{
    // A path resolver returning an empty string makes the database unusable; the stream must
    // surface this as an error, not a value.
    AppDatabase broken(AppDatabase::PathResolver([] { return QString(); }));
    platform::ProviderContainer container;
    container.overrideProvider(databaseProvider, [&broken](platform::Ref&) { return &broken; });
    const auto& member = dailyWellnessStreamProvider(DayKey{1, 0});
    ASSERT_TRUE(waitUntil([&] { return container.read(member).hasError(); }));
    // The error text is expected as "Exception: " followed by the message.
    EXPECT_EQ(container.read(member).errorText(), "Exception: No se encontró la carpeta de la base de datos");
}

TEST(DailyWellnessTest, FromPlanCases)
{
    struct Case {
        const char* name;
        std::optional<QString> gratitude;
        QStringList lines;
    };
    const QStringList empty{"", "", ""};
    // Gratitude rules as listed: strings fill their slot, a JSON null becomes "", only the first
    // three entries are read, fewer are padded with "", and any other value among the first three,
    // any non-array, empty text, a NULL column or invalid JSON gives three empty lines.
    const Case cases[] = {
        {"one text", R"(["uno"])", {"uno", "", ""}},
        {"four texts", R"(["a","b","c","d"])", {"a", "b", "c"}},
        {"null then text", R"([null,"b"])", {"", "b", ""}},
        {"after the third not looked at", R"(["a","b","c",5])", {"a", "b", "c"}},
        {"empty array", "[]", empty},
        {"object", R"({"a":"b"})", empty},
        {"number among the first three", R"(["a",3,"c"])", empty},
        {"JSON null", "null", empty},
        {"empty text", "", empty},
        {"column NULL", std::nullopt, empty},
        {"not JSON", "gracias por todo", empty},
    };
    for (const Case& c : cases) {
        DailyPlan::Fields f;
        f.gratitudeJson = c.gratitude;
        f.hydrationGlasses = 12;
        f.skincarePm = true;
        // Glasses 12 and skincare PM true are set beside the gratitude text to show the other
        // fields are copied whatever the gratitude case.
        const DailyWellness w = DailyWellness::fromPlan(DailyPlan(f));
        EXPECT_EQ(w.gratitude(), c.lines) << c.name;
        EXPECT_EQ(w.hydrationGlasses(), 12) << c.name;
        EXPECT_FALSE(w.skincareAm());
        EXPECT_TRUE(w.skincarePm());
        EXPECT_EQ(w.brainDump(), "") << c.name;
    }
    // With no plan, fromPlan still gives three empty gratitude lines, not an empty list.
    const DailyWellness none = DailyWellness::fromPlan(std::nullopt);
    EXPECT_EQ(none, DailyWellness(false, false, 0, empty, QString()));
    EXPECT_EQ(none.gratitude().size(), 3);
}

TEST(DailyWellnessTest, CopyWithReplacesOnlyTheGivenFields)
{
    const DailyWellness w(true, true, 6, {"a", "b", "c"}, QStringLiteral("texto"));
    EXPECT_EQ(w.copyWith(), w);
    EXPECT_EQ(w.copyWith({.hydrationGlasses = 0}), DailyWellness(true, true, 0, {"a", "b", "c"}, "texto"));
    // Passing an empty brainDump replaces "texto", so a field given as empty still counts as
    // given.
    EXPECT_EQ(w.copyWith({.skincareAm = false, .gratitude = QStringList{"x", "y", "z"}, .brainDump = QString()}),
              DailyWellness(false, true, 6, {"x", "y", "z"}, QString()));
}

}  // namespace
}  // namespace plenora::test
