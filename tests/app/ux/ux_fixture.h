/*
 * RouterViewTest adds to the repository fixture a real, shown window holding the app's router
 * view. Tests drive it with tapSection, read the shown page with current<Page>() and reach the
 * RouterModel through router(). The guest state is set before the view is built, so the view
 * starts signed in.
 */
#pragma once
// The whole router view over a database in a temp folder, signed in as the local guest.

#include "app/repositories/repository_fixture.h"
#include "features/auth/auth_state.h"
#include "platform/router/router_view.h"
#include "router/app_router.h"
#include "shell/app_shell.h"

#include <QApplication>
#include <QVBoxLayout>

#include <memory>

namespace plenora::test {

class RouterViewTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        container->notifier(authProvider).setAuthState(AppAuthState::guest());
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = buildRouterView(*container, window.get());
        layout->addWidget(view);
        // A fixed size keeps layouts, and so click targets, the same on every run.
        window->resize(1280, 720);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window, and with it the view and its pages, goes before the base fixture tears down.
        window.reset();
        RepositoryTest::TearDown();
    }

    platform::RouterModel& router() { return *view->model(); }
    AppShell* shell() const { return window->findChild<AppShell*>(); }
    void tapSection(int i)
    {
        // Processing events afterwards lets the router show the section before the caller inspects
        // it.
        shell()->mainColumn()->bar()->button(i)->click();
        QApplication::processEvents();
    }
    template <typename Page>
    Page* current() const
    {
        // Returns nullptr when the shown page is of another type.
        return qobject_cast<Page*>(view->currentPageWidget());
    }

    std::unique_ptr<QWidget> window;
    platform::RouterView* view = nullptr;
};

}  // namespace plenora::test
