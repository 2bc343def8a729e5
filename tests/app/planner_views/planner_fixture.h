/*
 * Extends RepositoryTest with a 1000×1400 window and clears the shared preference store on each
 * SetUp. Pages are made as children of the window, so replacing or resetting the window deletes
 * them. TearDown drops the window before the base class's teardown runs.
 */
#pragma once
// A temp database behind the container, a preference file of its own and a window to put a
// page in; helpers for the dialogs the pages open.

#include "app/repositories/repository_fixture.h"
#include "core/providers/date_providers.h"
#include "features/auth/auth_state.h"
#include "platform/store/preference_store.h"
#include "platform/ui/dialogs.h"
#include "router/app_router.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace plenora::test {

class PlannerTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        // The store is shared by the whole process, so clearing it keeps a choice saved by one
        // test, such as timeless mode, from reaching the next.
        platform::PreferenceStore::shared().clear();
        window = std::make_unique<QWidget>();
        window->resize(1000, 1400);
    }
    void TearDown() override
    {
        // The window, and every page in it, goes before the base teardown.
        window.reset();
        RepositoryTest::TearDown();
    }

    // A signed-in guest, the router at `location`.
    platform::RouterModel& routerAt(const QString& location)
    {
        container->notifier(authProvider).setAuthState(AppAuthState::guest());
        platform::RouterModel& router = *container->read(routerProvider);
        router.go(location);
        return router;
    }
    bool locationBecomes(const QString& location)
    {
        platform::RouterModel& router = *container->read(routerProvider);
        // Returns false if the location never matches while waitUntil is polling.
        return waitUntil([&] { return router.currentLocation() == location; });
    }

    template <typename Page>
    Page* openPage(int width = 1000)
    {
        // The page is a child of the window, which owns it. The window takes the given width and
        // keeps its height, and the page is sized to fill it.
        auto* page = new Page(*container, window.get());
        window->resize(width, window->height());
        page->resize(window->size());
        window->show();
        return page;
    }

    // The dialog now up (none when no dialog is open).
    platform::ui::Dialog* dialog()
    {
        // Returns the first dialog that is not finished; finished dialogs may still be among the
        // window's children.
        for (auto* d : window->findChildren<platform::ui::Dialog*>()) {
            if (!d->isFinished()) {
                return d;
            }
        }
        return nullptr;
    }
    static QString dialogTitle(platform::ui::Dialog* d)
    {
        return d->findChild<QLabel*>(QStringLiteral("plenoraDialogTitle"))->text();
    }
    static void press(platform::ui::Dialog* d, const QString& label)
    {
        for (QPushButton* b : d->actionButtons()) {
            if (b->text() == label) {
                b->click();
                return;
            }
        }
        // When no button matches, a non-fatal failure is recorded and the test goes on.
        ADD_FAILURE() << "no button " << label.toStdString();
    }

    std::vector<CalendarEvent> events()
    {
        const auto& t = db().calendarEvents();
        // Sorted by month and then day, so index order is calendar order; plans() below does the
        // same.
        return await(db().select(t).orderBy({t.atemporalMonth().asc(), t.atemporalDay().asc()}).get());
    }
    std::vector<DailyPlan> plans()
    {
        const auto& t = db().dailyPlans();
        return await(db().select(t).orderBy({t.atemporalMonth().asc(), t.atemporalDay().asc()}).get());
    }

    std::unique_ptr<QWidget> window;
};

}  // namespace plenora::test
