/*
 * Tests a provider container. Provider values are built lazily from create functions that watch
 * other providers, and a notifier's setState drives the rebuilds of whatever depends on it. The
 * tests also cover families keyed by argument, listeners with owners and immediate firing,
 * invalidation, overrides of creation and of notifiers, batched changes, and cycle detection. The
 * providers are namespace-scope constants; each test builds its own ProviderContainer. The create
 * functions log to gLog so that the order of creation and disposal can be compared.
 */
#include "platform/state/provider.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace plenora::platform;

namespace {

// Points at the fixture's log only between SetUp and TearDown, so the providers that log (doubled,
// label, parity, parityUser) may only be created inside ProviderTest tests.
std::vector<std::string>* gLog = nullptr;

class CounterNotifier : public Notifier<int> {
public:
    // The notifier's first state is 0; set goes through setState, which notifies only when the
    // value actually changes.
    int build(Ref&) override { return 0; }
    void set(int v) { setState(v); }
};

const NotifierProvider<CounterNotifier> counterProvider{"counterProvider"};

const Provider<int> doubledProvider{"doubledProvider", [](Ref& ref) {
    const int v = ref.watch(counterProvider) * 2;
    gLog->push_back("create doubled " + std::to_string(v));
    // The disposer captures v, so each dispose line names the value being dropped, not the current
    // one.
    ref.onDispose([v] { gLog->push_back("dispose doubled " + std::to_string(v)); });
    return v;
}};

const Provider<std::string> labelProvider{"labelProvider", [](Ref& ref) {
    const std::string s = "x" + std::to_string(ref.watch(doubledProvider));
    gLog->push_back("create label " + s);
    ref.onDispose([s] { gLog->push_back("dispose label " + s); });
    return s;
}};

const Provider<int> parityProvider{"parityProvider", [](Ref& ref) {
    // Logs on every creation, so a test can see parity rebuilt while parityUser is not.
    gLog->push_back("create parity");
    return ref.watch(counterProvider) % 2;
}};
const Provider<int> parityUserProvider{"parityUserProvider", [](Ref& ref) {
    gLog->push_back("create parityUser");
    return ref.watch(parityProvider) + 100;
}};

int gFamilyCreations = 0;
const FamilyProvider<std::string, std::size_t> lengthProvider{"lengthProvider", [](Ref&, const std::string& s) {
    ++gFamilyCreations;
    return s.size();
}};

// This declaration lets selfB watch selfA before selfA is defined. Each one watches the other, so
// reading either one forms a cycle.
extern const Provider<int> selfA;
const Provider<int> selfB{"selfB", [](Ref& ref) { return ref.watch(selfA); }};
const Provider<int> selfA{"selfA", [](Ref& ref) { return ref.watch(selfB); }};

class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

TEST_F(ProviderTest, WatchRebuildsDependentsInOrderAndDisposesInReverseCreationOrder)
{
    {
        ProviderContainer c;
        // The expected log shows doubled being disposed and rebuilt before label on a change. When
        // the container goes out of scope, label is disposed before doubled, the reverse of
        // creation order.
        EXPECT_EQ(c.read(labelProvider), "x0");
        c.notifier(counterProvider).set(3);
        EXPECT_EQ(c.read(labelProvider), "x6");
        // Logged while the container is still alive, marking where the final disposals begin.
        log.push_back("end");
    }
    const std::vector<std::string> expected{
        "create doubled 0", "create label x0",
        "dispose doubled 0", "create doubled 6", "dispose label x0", "create label x6",
        "end",
        "dispose label x6", "dispose doubled 6"};
    EXPECT_EQ(log, expected);
}

TEST_F(ProviderTest, NotifierEmitsOnlyOnRealChange)
{
    ProviderContainer c;
    QObject owner;
    std::vector<int> seen;
    c.listen(counterProvider, &owner, [&](const int& v) { seen.push_back(v); });
    auto& n = c.notifier(counterProvider);
    // Equal to build's 0, so it emits nothing. The second set(1) repeats the value and is also
    // silent, which leaves {1, 2}.
    n.set(0);  // same as the first state
    n.set(1);
    n.set(1);
    n.set(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(ProviderTest, EqualRebuiltValueStopsPropagation)
{
    ProviderContainer c;
    EXPECT_EQ(c.read(parityUserProvider), 100);
    log.clear();
    // Parity is rebuilt but still gives 0, so parityUser is not rebuilt and the log holds only
    // "create parity".
    c.notifier(counterProvider).set(2);  // parity stays 0
    EXPECT_EQ(log, (std::vector<std::string>{"create parity"}));
    // 3 % 2 is 1, a real change, so parityUser now gives 1 + 100 = 101.
    c.notifier(counterProvider).set(3);
    EXPECT_EQ(c.read(parityUserProvider), 101);
}

TEST_F(ProviderTest, FamiliesAreKeyedByValue)
{
    gFamilyCreations = 0;
    ProviderContainer c;
    EXPECT_EQ(c.read(lengthProvider(std::string("abc"))), 3u);
    EXPECT_EQ(c.read(lengthProvider(std::string("abc"))), 3u);
    EXPECT_EQ(c.read(lengthProvider(std::string("hello"))), 5u);
    EXPECT_EQ(gFamilyCreations, 2);
    // Equal keys give back the same provider object, so creation runs once per distinct key: "abc"
    // and "hello" make 2.
    EXPECT_EQ(&lengthProvider(std::string("abc")), &lengthProvider(std::string("abc")));
}

TEST_F(ProviderTest, ListenEndsWithItsContextObject)
{
    ProviderContainer c;
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    c.listen(doubledProvider, owner.get(), [&](const int&) { ++calls; });
    // Counter 1 makes doubled 2, one call. Once the owner is destroyed, the listener is dropped
    // and the change to 2 goes unheard.
    c.notifier(counterProvider).set(1);
    EXPECT_EQ(calls, 1);
    owner.reset();
    c.notifier(counterProvider).set(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ProviderTest, FireImmediatelyAndUnlisten)
{
    ProviderContainer c;
    std::vector<int> seen;
    // The final true fires the listener at once with the current value 0; setting 4 then gives 8,
    // and nothing arrives after unlisten.
    const auto id = c.listen(doubledProvider, nullptr, [&](const int& v) { seen.push_back(v); }, true);
    c.notifier(counterProvider).set(4);
    c.unlisten(id);
    c.notifier(counterProvider).set(5);
    EXPECT_EQ(seen, (std::vector<int>{0, 8}));
}

TEST_F(ProviderTest, InvalidateRecreatesAndRebuildsDependents)
{
    ProviderContainer c;
    c.read(labelProvider);
    log.clear();
    // With label depending on it, invalidation rebuilds doubled and then label right away, each
    // disposed just before its rebuild.
    c.invalidate(doubledProvider);
    EXPECT_EQ(log, (std::vector<std::string>{"dispose doubled 0", "create doubled 0", "dispose label x0",
                                             "create label x0"}));
    // Without dependents or listeners the value is only dropped, and made again on the next read.
    ProviderContainer lone;
    lone.read(doubledProvider);
    log.clear();
    lone.invalidate(doubledProvider);
    EXPECT_FALSE(lone.isAlive(doubledProvider));
    EXPECT_EQ(lone.read(doubledProvider), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"dispose doubled 0", "create doubled 0"}));
}

TEST_F(ProviderTest, OverridesReplaceCreation)
{
    ProviderContainer c;
    // label watches the override's 41 and never reads counter, giving "x41".
    c.overrideProvider(doubledProvider, [](Ref&) { return 41; });
    EXPECT_EQ(c.read(labelProvider), "x41");
}

TEST_F(ProviderTest, SelfDependencyIsAnError)
{
    ProviderContainer c;
    EXPECT_THROW(c.read(selfA), ProviderCycleError);
}

}  // namespace

namespace {

class CellNotifier : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void set(int v) { setState(v); }
};
const NotifierProvider<CellNotifier> cellA{"cellA"};
const NotifierProvider<CellNotifier> cellB{"cellB"};
// Tens hold cellA and units hold cellB, so each value shows which changes were seen: setting both
// to 1 and 2 gives 12.
const Provider<int> sumProvider{"sumProvider", [](Ref& ref) { return ref.watch(cellA) * 10 + ref.watch(cellB); }};

TEST(ProviderBatchTest, ChangesMadeTogetherReachADerivedListenerOnce)
{
    ProviderContainer c;
    std::vector<int> seen;
    c.listen(sumProvider, nullptr, [&](const int& v) { seen.push_back(v); });
    c.batch([&] {
        // Both sets happen inside the batch, so the listener gets only 12 and never the
        // intermediate 10.
        c.notifier(cellA).set(1);
        c.notifier(cellB).set(2);
    });
    EXPECT_EQ(seen, (std::vector<int>{12}));
    c.notifier(cellA).set(3);  // outside a batch every change reports
    c.notifier(cellB).set(4);
    EXPECT_EQ(seen, (std::vector<int>{12, 32, 34}));
}

}  // namespace

namespace {

// A notifier that starts from a given state, standing in for the real one in tests.
class StartsAtNotifier : public CounterNotifier {
public:
    explicit StartsAtNotifier(int start) : start_(start) {}
    int build(Ref&) override { return start_; }

private:
    int start_;
};

const Provider<int> tripledProvider{"tripledProvider", [](Ref& ref) { return ref.watch(counterProvider) * 3; }};

TEST(ProviderOverrideTest, AnOverriddenNotifierIsTheOneReadWatchedAndChanged)
{
    ProviderContainer c;
    int made = 0;
    // Counts how many times the factory is called; made reaching 2 after the invalidation shows
    // the notifier is made again through the override, not reused.
    c.overrideNotifier(counterProvider, [&made]() -> std::unique_ptr<CounterNotifier> {
        ++made;
        return std::make_unique<StartsAtNotifier>(5);
    });
    std::vector<int> seen;
    c.listen(counterProvider, nullptr, [&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(c.read(counterProvider), 5);
    EXPECT_NE(dynamic_cast<StartsAtNotifier*>(&c.notifier(counterProvider)), nullptr);
    // The stand-in notifies like the real one: listeners and dependents follow its changes.
    EXPECT_EQ(c.read(tripledProvider), 15);
    c.notifier(counterProvider).set(7);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_EQ(c.read(tripledProvider), 21);
    // Made again through the override after an invalidation.
    c.invalidate(counterProvider);
    EXPECT_EQ(c.read(counterProvider), 5);
    EXPECT_EQ(made, 2);
}

}  // namespace
