/*
 * Tests both Connectivity implementations. A fake whose answer each case sets is driven through
 * the Connectivity base: isOnline is false only for an answer holding None, unless setOnline
 * overrides it, and the fake counts every call. The system implementation's mapping from
 * QNetworkInformation reachability and transport medium to a list of kinds is checked case by
 * case. A last check queries the live backend on the machine running the test.
 */
#include "platform/net/fake_connectivity.h"
#include "platform/net_stack/system_connectivity.h"
#include "support/await.h"

#include <gtest/gtest.h>

using namespace plenora::platform;
using namespace plenora::test;

namespace {

using Kinds = QList<ConnectionKind>;

TEST(ConnectivityTest, OnlyAnAnswerHoldingNoneIsOffline)
{
    struct Case {
        const char* name;
        Kinds kinds;
        bool online;
    };
    // Other stands for an unrecognised link and still counts as online; only None is offline.
    const Case cases[] = {
        {"none", {ConnectionKind::None}, false},
        {"wifi", {ConnectionKind::Wifi}, true},
        {"ethernet and mobile", {ConnectionKind::Ethernet, ConnectionKind::Mobile}, true},
        {"unknown", {ConnectionKind::Other}, true},
    };
    FakeConnectivity fake;
    Connectivity& connectivity = fake;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake answers checkConnectivity with exactly the kinds set here.
        fake.setKinds(c.kinds);
        EXPECT_EQ(await(connectivity.checkConnectivity()), c.kinds);
        EXPECT_EQ(await(connectivity.isOnline()), c.online);
    }
    // setOnline fixes isOnline regardless of the kinds set before.
    fake.setOnline(false);
    EXPECT_FALSE(await(connectivity.isOnline()));
    fake.setOnline(true);
    EXPECT_TRUE(await(connectivity.isOnline()));
    // Each call to checkConnectivity or isOnline counts as one check: 4 cases times 2 calls, plus
    // the 2 isOnline calls after setOnline, gives 10.
    EXPECT_EQ(fake.checks(), 2 * 4 + 2);
}

TEST(ConnectivityTest, SystemAnswerFollowsTheBackendAndTreatsUnknownAsOnline)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    struct Case {
        R reachability;
        M medium;
        Kinds kinds;
    };
    // Disconnected maps to None whatever the medium; any other reachability maps the medium alone,
    // and an unknown medium gives Other.
    const Case cases[] = {
        {R::Disconnected, M::Ethernet, {ConnectionKind::None}},
        {R::Disconnected, M::Unknown, {ConnectionKind::None}},
        {R::Online, M::WiFi, {ConnectionKind::Wifi}},
        {R::Site, M::Ethernet, {ConnectionKind::Ethernet}},
        {R::Local, M::Cellular, {ConnectionKind::Mobile}},
        {R::Online, M::Bluetooth, {ConnectionKind::Bluetooth}},
        {R::Unknown, M::Unknown, {ConnectionKind::Other}},
    };
    for (const Case& c : cases) {
        // The trace label packs both enum values into one number, with reachability in the tens.
        SCOPED_TRACE(static_cast<int>(c.reachability) * 10 + static_cast<int>(c.medium));
        // kindsFor is static, so the mapping is checked without loading any backend.
        EXPECT_EQ(SystemConnectivity::kindsFor(c.reachability, c.medium), c.kinds);
    }

    // On this machine, whatever backend loads (or none): one kind, None only when disconnected.
    SystemConnectivity system;
    // The live answer always holds exactly one kind.
    const Kinds here = await(system.checkConnectivity());
    ASSERT_EQ(here.size(), 1);
    // instance() is null when no backend loaded; the client then answers Other, which counts as
    // online.
    if (auto* info = QNetworkInformation::instance()) {
        EXPECT_EQ(here, SystemConnectivity::kindsFor(info->reachability(), info->transportMedium()));
    } else {
        EXPECT_EQ(here, Kinds{ConnectionKind::Other});
    }
}

}  // namespace
