/*
 * Shared pieces for cloud client tests. A CloudTest fixture builds clients against a FakeCloud's
 * URL and anon key over one in-memory secure storage, so every client in a test sees what earlier
 * ones stored, and storedSession reads back the session kept under "cloud_session". signedIn gives
 * a started client signed in as a cloud user it creates when missing. EventLog records the auth
 * events a followed client delivers. failureOf turns a task's exception of one chosen type into an
 * optional value. TearDown resets the Clock after each test.
 */
#pragma once

#include "platform/cloud/cloud_client.h"
#include "platform/store/secure_storage.h"
#include "platform/system/clock.h"
#include "support/await.h"
#include "support/fake_cloud.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace plenora::test {

using Json = plenora::platform::OrderedJson;

inline const QString kEmail = QStringLiteral("ana@example.com");
inline const QString kPassword = QStringLiteral("contraseña-de-ana-91");

// Keeps the auth events a client delivers to it.
class EventLog : public QObject {
public:
    void follow(platform::CloudClient& client)
    {
        // The id that subscribe returns is kept for id(); each delivered event is appended, so
        // events holds them in the order the client called back.
        id_ = client.subscribe(this, [this](const platform::CloudAuthEvent& e) { events.push_back(e); });
    }
    int id() const { return id_; }
    std::vector<platform::CloudAuthChange> changes() const
    {
        std::vector<platform::CloudAuthChange> out;
        for (const auto& e : events) {
            out.push_back(e.change);
        }
        return out;
    }
    // Counts every event logged so far, so after one event has arrived, waiting for 2 needs only
    // one more.
    bool waitFor(size_t count) { return waitUntil([&] { return events.size() >= count; }); }

    std::vector<platform::CloudAuthEvent> events;

private:
    int id_ = 0;
};

inline Json bodyOf(const FakeHttpRequest& r)
{
    // The nullptr callback and false make a malformed body give a discarded value instead of
    // throwing, so a test can check it rather than abort.
    return Json::parse(r.body.begin(), r.body.end(), nullptr, false);
}

class CloudTest : public ::testing::Test {
protected:
    // A clock set by one test would otherwise carry into the next.
    void TearDown() override { platform::Clock::reset(); }

    std::unique_ptr<platform::CloudClient> client(platform::CloudClientOptions options = {})
    {
        // Clients built here share the fixture's storage, so a second client sees the session the
        // first one stored.
        return std::make_unique<platform::CloudClient>(cloud.url(), cloud.anonKey(), storage, nullptr, options);
    }
    // A started client signed in as a user that exists in the cloud.
    std::unique_ptr<platform::CloudClient> signedIn()
    {
        // The user is added only when missing, so a second call in the same test signs in as the
        // same user.
        if (!cloud.user(kEmail)) {
            cloud.addUser(kEmail, kPassword, Json{{"name", "Ana"}});
        }
        auto c = client();
        // initialize is awaited before sign-in, as a started client is needed.
        await(c->initialize());
        await(c->signInWithPassword(kEmail, kPassword));
        return c;
    }
    std::optional<platform::CloudSession> storedSession() const
    {
        // No stored entry gives none; otherwise the stored value is parsed by
        // CloudSession::fromStored.
        const auto it = storage->values().find(QStringLiteral("cloud_session"));
        if (it == storage->values().end()) {
            return std::nullopt;
        }
        return platform::CloudSession::fromStored(it->second);
    }

    FakeCloud cloud;
    std::shared_ptr<platform::MemorySecureStorage> storage = std::make_shared<platform::MemorySecureStorage>();
};

// The failure of type F a task ended with; none when it ended well (a failure of another type
// passes through).
template <typename F, typename Task>
std::optional<F> failureOf(Task task)
{
    try {
        // An exception of any type other than F propagates out of this function.
        await(std::move(task));
    } catch (const F& f) {
        return f;
    }
    return std::nullopt;
}

}  // namespace plenora::test
