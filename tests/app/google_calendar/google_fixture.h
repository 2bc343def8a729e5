/*
 * Gives each Google sign-in test a fresh app wired to the fakes. SetUp points the client settings
 * and Google addresses at the fake server, installs the fake browser as the URL launcher, swaps in
 * in-memory secure storage, freezes the clock, opens a database in the temporary directory, and
 * builds a provider container whose database provider returns that database. TearDown undoes these
 * steps in reverse and puts the previous launcher back. The helpers read the service, the stored
 * events and the sync queue through that container and database, and await each query.
 */
#pragma once

#include "google_fakes.h"

#include "core/config/app_config.h"
#include "core/config/service_settings.h"
#include "data/app_database.h"
#include "data/database_provider.h"
#include "features/auth/auth_bootstrap.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/auth_repository.h"
#include "features/google_calendar/google_calendar_service.h"
#include "platform/state/provider.h"
#include "platform/store/preference_store.h"
#include "platform/store/secure_storage.h"
#include "platform/system/clock.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets GoogleTest print QString values in failure messages as quoted UTF-8 text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace plenora::test {

class GoogleFixture : public AppTest {
protected:
    // A Wednesday morning in Madrid (summer time).
    static QDateTime frozenNow() { return QDateTime(QDate(2025, 6, 18), QTime(10, 30, 0)); }

    void SetUp() override
    {
        AppConfig::applyRuntime(kClientId, kClientSecret, {}, {}, {});
        google.install();
        previousLauncher = platform::UrlLauncher::install(browser);
        setProcessSecureStorage(std::make_shared<platform::MemorySecureStorage>());
        platform::Clock::setFixed(frozenNow());
        database = std::make_unique<AppDatabase>(dir.file(QStringLiteral("plenora.sqlite")));
        AppDatabase* db = database.get();
        container = std::make_unique<platform::ProviderContainer>();
        // The override hands out a raw pointer to the fixture-owned database. TearDown therefore
        // destroys the container before it closes and resets the database.
        container->overrideProvider(databaseProvider, [db](platform::Ref&) { return db; });
    }

    void TearDown() override
    {
        container.reset();
        await(database->close());
        database.reset();
        platform::Clock::reset();
        platform::UrlLauncher::install(previousLauncher);
    }

    GoogleCalendarService& service() { return *container->read(googleCalendarServiceProvider); }
    AppDatabase& db() { return *database; }

    std::vector<CalendarEvent> storedEvents()
    {
        const CalendarEventsTable& t = db().calendarEvents();
        // Sorts by Google event id, then by title, so tests can compare whole lists without
        // depending on insert order.
        return await(db().select(t).orderBy({t.googleEventId().asc(), t.title().asc()}).get());
    }

    qint64 queueLength() { return await(db().select(db().syncQueue()).count()); }

    // Waits for the fake browser to have its answer from the listener.
    bool browserAnswered() { return waitUntil([this] { return browser->browserSaw.has_value(); }); }

    LogCapture log;
    FakeGoogle google;
    std::shared_ptr<FakeBrowser> browser = std::make_shared<FakeBrowser>();
    std::shared_ptr<platform::UrlLauncher> previousLauncher;
    std::unique_ptr<AppDatabase> database;
    std::unique_ptr<platform::ProviderContainer> container;
};

}  // namespace plenora::test
