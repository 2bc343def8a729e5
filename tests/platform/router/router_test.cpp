/*
 * Tests the router: a RouteTable of full-window pages and shell branches, a RouterModel that keeps
 * per-branch stacks, pages pushed above the shell, and a redirect rule applied as it navigates,
 * and a RouterView that builds widgets for the model's locations. The Auth helper's redirect reads
 * signedIn through a captured pointer, so changing the flag and calling refresh() reroutes the
 * current location. Each test builds its own table and model. The view tests register a page
 * factory for every path and a shell factory whose frame must hold the view's branch area.
 */
#include "platform/router/router_model.h"
#include "platform/router/router_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace plenora::platform;

namespace {

// Pages are full-window routes outside the shell, while each addShellBranch call adds a branch
// numbered in call order from 0 to 3, whose first path is its initial location.
RouteTable table()
{
    RouteTable t;
    // A segment starting with a colon is a parameter, so /canvas/dots matches /canvas/:type with
    // type set to dots.
    for (const char* p : {"/login", "/registro", "/recuperar", "/ajustes", "/metas", "/juegos/sopa", "/canvas/:type"}) {
        t.addPage(QString::fromLatin1(p));
    }
    t.addShellBranch({QStringLiteral("/"), QStringLiteral("/notas")});
    t.addShellBranch({QStringLiteral("/comienza")});
    t.addShellBranch({QStringLiteral("/calendario/anual"), QStringLiteral("/calendario/mensual"),
                      QStringLiteral("/calendario/diario")});
    t.addShellBranch({QStringLiteral("/habitos"), QStringLiteral("/juegos")});
    return t;
}

// The sign-in rule: signed out, everything but the three sign-in pages goes to /login;
// signed in, the sign-in pages go to /.
struct Auth {
    bool signedIn = false;
    RouterModel::Redirect redirect()
    {
        // The lambda captures this, so the Auth must outlive any model given the redirect, and
        // each call reads signedIn as it is at that moment.
        return [this](const QString& path) -> std::optional<QString> {
            const bool signInPage = path == QLatin1String("/login") || path == QLatin1String("/registro") ||
                                    path == QLatin1String("/recuperar");
            // Signed out, /metas goes to /login, and /login itself gives nullopt, so the redirect
            // cannot send a location to itself in a loop.
            if (!signedIn && !signInPage) {
                return QStringLiteral("/login");
            }
            if (signedIn && signInPage) {
                return QStringLiteral("/");
            }
            return std::nullopt;
        };
    }
};

TEST(RouteTableTest, ExactPathsParametersAndBranches)
{
    const RouteTable t = table();
    EXPECT_EQ(t.match(QStringLiteral("/metas")).kind, RouteMatch::Kind::Page);
    // Paths match whole: an extra segment after an exact page is not found.
    EXPECT_EQ(t.match(QStringLiteral("/metas/x")).kind, RouteMatch::Kind::NotFound);
    const RouteMatch canvas = t.match(QStringLiteral("/canvas/dots"));
    EXPECT_EQ(canvas.pattern, QStringLiteral("/canvas/:type"));
    EXPECT_EQ(canvas.params.value(QStringLiteral("type")), QStringLiteral("dots"));
    // A parameter needs a non-empty segment, so /canvas/ does not match /canvas/:type.
    EXPECT_EQ(t.match(QStringLiteral("/canvas/")).kind, RouteMatch::Kind::NotFound);
    // /juegos is in branch 3, the fourth shell branch, while /juegos/sopa is a separate
    // full-window page that matches exactly.
    EXPECT_EQ(t.match(QStringLiteral("/juegos")).branch, 3);
    EXPECT_EQ(t.match(QStringLiteral("/juegos/sopa")).kind, RouteMatch::Kind::Page);
    EXPECT_EQ(t.match(QStringLiteral("/notas")).branch, 0);
    EXPECT_EQ(t.branchInitialLocation(2), QStringLiteral("/calendario/anual"));
}

TEST(RouterModelTest, RedirectTable)
{
    struct Case {
        bool signedIn;
        const char* to;
        const char* lands;
    };
    // Unknown paths are only redirected when signed out, so signed in /nada stays; /login?x=1
    // still lands on /, so the rule sees the path without its query.
    const Case cases[] = {
        {false, "/metas", "/login"},          {false, "/registro", "/registro"},
        {false, "/recuperar", "/recuperar"},  {false, "/", "/login"},
        {false, "/nada", "/login"},           {true, "/login", "/"},
        {true, "/login?x=1", "/"},            {true, "/metas", "/metas"},
        {true, "/nada", "/nada"},
    };
    for (const Case& c : cases) {
        Auth auth{c.signedIn};
        RouterModel m(table(), auth.redirect());
        m.start(QStringLiteral("/login"));
        m.push(QString::fromLatin1(c.to));
        EXPECT_EQ(m.currentLocation(), QString::fromLatin1(c.lands)) << c.to;
    }
}

TEST(RouterModelTest, RefreshFollowsTheAuthState)
{
    Auth auth;
    RouterModel m(table(), auth.redirect());
    m.start(QStringLiteral("/login"));
    EXPECT_EQ(m.currentLocation(), QStringLiteral("/login"));
    auth.signedIn = true;
    // refresh() runs the redirect again on the current location; signed in now, /login goes to /.
    m.refresh();
    EXPECT_EQ(m.currentLocation(), QStringLiteral("/"));
    m.go(QStringLiteral("/calendario/diario"));
    auth.signedIn = false;
    m.refresh();
    EXPECT_EQ(m.currentLocation(), QStringLiteral("/login"));
    // Signed out from a branch page, the model lands on the full-window /login with the shell
    // hidden and nothing left to pop.
    EXPECT_FALSE(m.shellShown());
    EXPECT_FALSE(m.canPop());
}

TEST(RouterModelTest, BranchesKeepTheirStacksAndPopReturns)
{
    Auth auth{true};
    RouterModel m(table(), auth.redirect());
    m.start(QStringLiteral("/"));
    m.push(QStringLiteral("/notas"));
    EXPECT_EQ(m.currentBranch(), 0);
    EXPECT_TRUE(m.canPop());
    m.go(QStringLiteral("/calendario/diario"));
    EXPECT_EQ(m.currentBranch(), 2);
    // With false the branch comes back where it was left; with true it restarts at its initial
    // location, which for branch 2 is /calendario/anual.
    m.goBranch(0, false);  // where it was left
    EXPECT_EQ(m.currentLocation(), QStringLiteral("/notas"));
    m.goBranch(2, true);   // its initial location
    EXPECT_EQ(m.currentLocation(), QStringLiteral("/calendario/anual"));
    m.push(QStringLiteral("/ajustes"));
    // /ajustes is a full-window page, so pushing it hides the shell, and popping it shows the
    // branch page below again.
    EXPECT_FALSE(m.shellShown());
    m.pop();
    EXPECT_TRUE(m.shellShown());
    EXPECT_EQ(m.currentLocation(), QStringLiteral("/calendario/anual"));
    m.go(QStringLiteral("/juegos"));
    EXPECT_EQ(m.currentBranch(), 3);
    m.push(QStringLiteral("/juegos/sopa"));
    EXPECT_FALSE(m.shellShown());
    m.push(QStringLiteral("/canvas/dots?id=42"));
    // The query stays on the page's location, apart from the route's path.
    EXPECT_EQ(m.currentPage()->location.query.queryItemValue(QStringLiteral("id")), QStringLiteral("42"));
}

// A shell page pushed from another branch pops back to that branch as it was; one gone to
// replaces the location and has nothing to return to.
TEST(RouterModelTest, APagePushedFromAnotherBranchPopsBackToIt)
{
    Auth auth{true};
    RouterModel m(table(), auth.redirect());
    m.start(QStringLiteral("/"));
    m.push(QStringLiteral("/notas"));
    // Pushing the path of another branch switches to it; popping returns to branch 0 at /notas and
    // leaves branch 3's stack empty.
    m.push(QStringLiteral("/juegos"));
    EXPECT_EQ(m.currentBranch(), 3);
    ASSERT_TRUE(m.canPop());
    m.pop();
    EXPECT_EQ(m.currentBranch(), 0);
    EXPECT_EQ(m.currentLocation(), QStringLiteral("/notas"));
    EXPECT_TRUE(m.branchStack(3).empty());

    // Below a page pushed on top of it in its own branch.
    m.go(QStringLiteral("/"));
    // From / in branch 0 this switches to branch 2; /calendario/diario is then pushed within
    // branch 2, so the first pop gives /calendario/mensual and the second returns to / in branch
    // 0.
    m.push(QStringLiteral("/calendario/mensual"));
    m.push(QStringLiteral("/calendario/diario"));
    m.pop();
    EXPECT_EQ(m.currentLocation(), QStringLiteral("/calendario/mensual"));
    m.pop();
    EXPECT_EQ(m.currentLocation(), QStringLiteral("/"));

    // Gone to again, the kept page forgets where it was pushed from.
    m.push(QStringLiteral("/juegos"));
    m.go(QStringLiteral("/juegos"));
    EXPECT_FALSE(m.canPop());

    // Not from another branch when a full-window page was on top.
    m.push(QStringLiteral("/ajustes"));
    // Pushed while the full-window /ajustes is on top, the branch page records no branch to return
    // to.
    m.push(QStringLiteral("/calendario/anual"));
    EXPECT_FALSE(m.canPop());
}

// A page with some view state of its own.
QWidget* editorPage(const RouterView::PageArgs& args)
{
    // The object name records path, type parameter and id query item, so a test can read which
    // arguments built the widget.
    auto* w = new QLineEdit();
    w->setObjectName(args.path + QLatin1Char('|') + args.params.value(QStringLiteral("type")) + QLatin1Char('|') +
                     args.query.queryItemValue(QStringLiteral("id")));
    return w;
}

TEST(RouterViewTest, HiddenBranchesKeepTheirWidgetsAndTheShellFrameWrapsTheBranchArea)
{
    Auth auth{true};
    RouterModel m(table(), auth.redirect());
    RouterView view(&m);
    const RouteTable t = table();
    // A factory for each full-window page, then for every shell path listed below.
    for (const QString& p : t.pages()) {
        view.setPageFactory(p, editorPage);
    }
    for (const char* p : {"/", "/notas", "/comienza", "/calendario/anual", "/calendario/mensual",
                          "/calendario/diario", "/habitos", "/juegos"}) {
        view.setPageFactory(QString::fromLatin1(p), editorPage);
    }
    int frames = 0;
    // Counts the frames built, so the test can tell when the shell is rebuilt.
    view.setShellFactory([&](ShellHost* host) {
        ++frames;
        auto* frame = new QWidget();
        frame->setObjectName(QStringLiteral("shellFrame"));
        auto* l = new QVBoxLayout(frame);
        // The branch area goes inside the frame, which is how branch pages end up under the shell.
        l->addWidget(host->branchArea());
        return frame;
    });
    m.start(QStringLiteral("/"));
    auto* home = qobject_cast<QLineEdit*>(view.currentPageWidget());
    ASSERT_NE(home, nullptr);
    home->setText(QStringLiteral("escrito"));
    m.go(QStringLiteral("/calendario/anual"));
    m.goBranch(0, false);
    // After switching to branch 2 and back, the very same widget with its typed text is shown, so
    // a hidden branch keeps its widgets.
    EXPECT_EQ(view.currentPageWidget(), home);
    EXPECT_EQ(home->text(), QStringLiteral("escrito"));
    // One frame was built while the shell stayed shown.
    EXPECT_EQ(frames, 1);
    m.push(QStringLiteral("/canvas/dots?id=7"));
    // The name reads path, type parameter and id, showing the factory got all three.
    EXPECT_EQ(view.currentPageWidget()->objectName(), QStringLiteral("/canvas/dots|dots|7"));
    m.pop();
    // Popping returns to the kept home widget, not a new one.
    EXPECT_EQ(view.currentPageWidget(), home);
    EXPECT_TRUE(view.canPop() == false);
    m.go(QStringLiteral("/nada"));
    // No factory exists for /nada, so the view builds a QLabel naming the missing path.
    auto* notFound = qobject_cast<QLabel*>(view.currentPageWidget());
    ASSERT_NE(notFound, nullptr);
    EXPECT_EQ(notFound->text(), QStringLiteral("Página no encontrada: /nada"));
    m.go(QStringLiteral("/comienza"));  // a new shell frame around the kept branch area
    // Coming back from the not-found page builds a second frame around the same branch area.
    EXPECT_EQ(frames, 2);
    // /comienza has no parameters or query, so both trailing fields are empty.
    EXPECT_EQ(view.currentPageWidget()->objectName(), QStringLiteral("/comienza||"));
    // Navigator::of finds the view from any page widget it shows.
    EXPECT_EQ(Navigator::of(view.currentPageWidget()), &view);
}

TEST(RouterViewTest, AShellFactoryToldTheRootStackMakesTheFrameInsideIt)
{
    Auth auth{true};
    RouterModel m(table(), auth.redirect());
    RouterView view(&m);
    const RouteTable t = table();
    for (const QString& p : t.pages()) {
        view.setPageFactory(p, editorPage);
    }
    view.setPageFactory(QStringLiteral("/"), editorPage);
    QWidget* given = nullptr;
    QPointer<QWidget> frame;
    // The two-argument form gets the view's stack as the parent to build the frame in.
    view.setShellFactory([&](ShellHost* host, QWidget* parent) {
        given = parent;
        frame = new QWidget(parent);
        auto* l = new QVBoxLayout(frame);
        l->addWidget(host->branchArea());
        return frame.data();
    });
    m.start(QStringLiteral("/"));
    ASSERT_NE(given, nullptr);
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(view.isAncestorOf(given)) << "the stack is the view's own";
    // The view keeps the frame under the parent it was built with.
    EXPECT_EQ(frame->parentWidget(), given) << "and the frame stays where it was made";
    // The page widget lies inside the frame through the branch area it holds.
    EXPECT_TRUE(frame->isAncestorOf(view.currentPageWidget()));
}

}  // namespace
