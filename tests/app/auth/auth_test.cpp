/*
 * Tests how the auth notifier restores, changes and clears the signed-in state, first with no
 * cloud and then against a fake cloud. AuthBootstrap::load reads the stored preferences into a
 * state that the first ProviderContainer to read authProvider takes, so each case loads before
 * building its container. currentUserIdProvider derives the user id from that state. With a cloud,
 * a sign-in becomes visible only when the client's session event arrives through the event loop.
 */
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_repository.h"
#include "platform/store/preference_store.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/settle.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace plenora;
using platform::PreferenceStore;
using platform::ProviderContainer;

namespace {

class AuthTest : public test::AppTest {
protected:
    // Every test gets a fresh in-memory secure store, which the sign-out checks read back through
    // values().
    void SetUp() override { setProcessSecureStorage(secure); }
    PreferenceStore& prefs() { return PreferenceStore::shared(); }
    std::shared_ptr<platform::MemorySecureStorage> secure = std::make_shared<platform::MemorySecureStorage>();
};

TEST_F(AuthTest, RestoredModesTable)
{
    struct Case {
        const char* mode;
        const char* email;
        const char* googleId;
        bool authenticated;
        const char* userId;  // as currentUserIdProvider gives it
    };
    // From the rows: guest mode counts as signed in, a Google id gives "google-<id>", an email
    // alone gives "google-<email>", an empty or missing email leaves the user signed out, and an
    // unknown mode or no mode falls back to the guest id.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false, "local-guest-user"},
        {"guest", nullptr, nullptr, true, "local-guest-user"},
        {"google", "ana@example.com", "1234", true, "google-1234"},
        {"google", "ana@example.com", nullptr, true, "google-ana@example.com"},
        {"google", "", "1234", false, "local-guest-user"},
        {"google", nullptr, "1234", false, "local-guest-user"},
        {"cloud", nullptr, nullptr, false, "local-guest-user"},
    };
    for (const Case& c : cases) {
        // Cleared each round so a key set for one row cannot carry into the next.
        prefs().clear();
        if (c.mode) prefs().setString(QStringLiteral("auth_mode"), QString::fromLatin1(c.mode));
        if (c.email) prefs().setString(QStringLiteral("google_email"), QString::fromLatin1(c.email));
        if (c.googleId) prefs().setString(QStringLiteral("google_user_id"), QString::fromLatin1(c.googleId));
        test::await(AuthBootstrap::load());
        // Built after the load so its first read of authProvider takes the freshly restored state.
        ProviderContainer container;
        const AppAuthState& s = container.read(authProvider);
        EXPECT_EQ(s.isAuthenticated(), c.authenticated) << (c.mode ? c.mode : "none");
        EXPECT_EQ(container.read(currentUserIdProvider), QString::fromLatin1(c.userId));
        // Only rows that sign in with a non-empty email check the name, since a restored Google
        // session shows its email as the display name.
        if (c.email && *c.email && c.authenticated) {
            EXPECT_EQ(s.displayName, QString::fromLatin1(c.email));
            EXPECT_FALSE(s.localMode);
        }
    }
}

TEST_F(AuthTest, TheRestoredStateIsTakenOnceAndGuestModeIsStored)
{
    prefs().setString(QStringLiteral("auth_mode"), QStringLiteral("guest"));
    test::await(AuthBootstrap::load());
    {
        // The first container takes the restored guest state, and the scope ends it before the
        // second container reads.
        ProviderContainer first;
        EXPECT_TRUE(first.read(authProvider).localMode);
    }
    ProviderContainer second;  // the slot is empty now
    EXPECT_FALSE(second.read(authProvider).isAuthenticated());

    // A stored Google email that continueAsGuest is expected to remove.
    prefs().setString(QStringLiteral("google_email"), QStringLiteral("x@y.z"));
    std::vector<QString> ids;
    // The listener records each new user id; an unchanged id does not call it.
    second.listen(currentUserIdProvider, nullptr, [&](const QString& id) { ids.push_back(id); });
    test::await(second.notifier(authProvider).continueAsGuest());
    EXPECT_EQ(second.read(authProvider), AppAuthState::guest());
    EXPECT_EQ(prefs().getString(QStringLiteral("auth_mode")), QStringLiteral("guest"));
    EXPECT_FALSE(prefs().containsKey(QStringLiteral("google_email")));
    EXPECT_TRUE(ids.empty());  // signed out and guest share the id: nothing rebuilt
    // Switching to a Google state with id 9 changes the id to "google-9", the first notification
    // the listener gets.
    second.notifier(authProvider).setAuthState(AppAuthState::google(QStringLiteral("9"), QStringLiteral("g@x"), {}));
    EXPECT_EQ(ids, std::vector<QString>{QStringLiteral("google-9")});
    // A session written to the secure store beforehand shows that signOut empties it.
    test::await(secure->write(QStringLiteral("cloud_session"), QStringLiteral("x")));
    test::await(second.notifier(authProvider).signOut());
    EXPECT_TRUE(secure->values().empty());
    EXPECT_FALSE(prefs().containsKey(QStringLiteral("auth_mode")));
    EXPECT_EQ(second.read(currentUserIdProvider), QStringLiteral("local-guest-user"));
}

}  // namespace

#include "core/config/app_config.h"
#include "platform/cloud/cloud_client.h"
#include "support/fake_cloud.h"

namespace {

// The auth state with a configured cloud (the fake one on 127.0.0.1).
class CloudAuthTest : public AuthTest {
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        cloud.addUser(QStringLiteral("ana@example.com"), QStringLiteral("secreta123"), {{"name", "Ana"}});
        // The fake cloud gets its user before the runtime config names it, and the client is
        // initialised before it becomes the process's client.
        AppConfig::applyRuntime({}, {}, cloud.url().toString(), cloud.anonKey(), {});
        client = std::make_shared<platform::CloudClient>(cloud.url(), cloud.anonKey(), secure);
        test::await(client->initialize());
        setProcessCloudClient(client);
    }
    void TearDown() override
    {
        setProcessCloudClient(nullptr);  // before the fake cloud goes
        AuthTest::TearDown();
    }
    test::FakeCloud cloud;
    std::shared_ptr<platform::CloudClient> client;
};

TEST_F(CloudAuthTest, TheStartUpEventReplacesARestoredGoogleSignInButNotAGuest)
{
    prefs().setString(QStringLiteral("auth_mode"), QStringLiteral("google"));
    prefs().setString(QStringLiteral("google_email"), QStringLiteral("g@example.com"));
    test::await(AuthBootstrap::load());
    {
        ProviderContainer c;
        EXPECT_TRUE(c.read(authProvider).isAuthenticated());
        // The client holds no session, so its start-up event signs the restored Google state out.
        EXPECT_TRUE(test::waitUntil([&] { return !c.read(authProvider).isAuthenticated(); }));
    }
    prefs().setString(QStringLiteral("auth_mode"), QStringLiteral("guest"));
    test::await(AuthBootstrap::load());
    ProviderContainer c;
    EXPECT_TRUE(c.read(authProvider).localMode);  // the notifier subscribes here
    // Once pending events are processed the guest state remains: the event replaces only a Google
    // state.
    test::settle();                               // and the start-up event arrives
    EXPECT_TRUE(c.read(authProvider).localMode);
}

TEST_F(CloudAuthTest, SignInTurnsAuthenticatedOnlyWithTheSessionEvent)
{
    test::await(AuthBootstrap::load());
    ProviderContainer c;
    auto& auth = c.notifier(authProvider);
    // A refused sign-in returns the cloud's message behind an "Exception: " prefix and leaves the
    // state unchanged.
    EXPECT_EQ(test::await(auth.signIn(QStringLiteral("ana@example.com"), QStringLiteral("mala"))),
              QStringLiteral("Exception: Invalid login credentials"));
    EXPECT_FALSE(c.read(authProvider).isAuthenticated());
    // Success is a nullopt result, but the state changes only when the session event is delivered.
    EXPECT_EQ(test::await(auth.signIn(QStringLiteral("ana@example.com"), QStringLiteral("secreta123"))), std::nullopt);
    EXPECT_FALSE(c.read(authProvider).isAuthenticated());  // the event comes from the event loop
    ASSERT_TRUE(test::waitUntil([&] { return c.read(authProvider).isAuthenticated(); }));
    // The display name comes from the name in the user's metadata, set in SetUp.
    EXPECT_EQ(c.read(authProvider).displayName, QStringLiteral("Ana"));
    // With a session the current user id is the cloud user's id, not a google- or guest id.
    EXPECT_EQ(c.read(currentUserIdProvider), client->currentSession()->user.id);
    test::await(auth.signOut());
    EXPECT_FALSE(c.read(authProvider).isAuthenticated());
    EXPECT_FALSE(client->hasSession());
    EXPECT_TRUE(secure->values().empty());
}

}  // namespace
