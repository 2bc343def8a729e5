/*
 * Builds the app's routes from two static lists of path and page factory: the full-window pages,
 * then the six shell branches whose pages show inside AppShell. appRouteTable hands only the paths
 * to the route table, and buildRouterView installs a factory for each of the same paths on the
 * view, so both read one source and cannot drift apart. routerProvider makes the router model with
 * a redirect that applies the sign-in rule first and the page redirect second.
 * routerRefreshProvider turns every auth change into a refresh of that model. The model starts at
 * "/login" as soon as the provider is first read, before any view exists, so buildRouterView
 * refreshes it and announces the location itself once the view is in place.
 */
#include "router/app_router.h"

#include "core/theme/app_fonts.h"
#include "features/auth/auth_notifier.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/login_screen.h"
#include "features/auth/register_screen.h"
#include "features/budget/budget_screen.h"
#include "features/calendar/annual_calendar_screen.h"
#include "features/calendar/daily_calendar_screen.h"
#include "features/calendar/monthly_calendar_screen.h"
#include "features/calendar/weekly_calendar_screen.h"
#include "features/canvas/canvas_editor_screen.h"
#include "features/corvane/corvane_screen.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/eisenhower/eisenhower_screen.h"
#include "features/goals/goals_screen.h"
#include "features/habits/games/challenges/goals_quiz_game.h"
#include "features/habits/games/challenges/habit_streak_game.h"
#include "features/habits/games/games_hub_screen.h"
#include "features/habits/games/memory/color_sequence_game.h"
#include "features/habits/games/memory/order_memory_game.h"
#include "features/habits/games/memory/pairs_game.h"
#include "features/habits/games/puzzles/anagram_game.h"
#include "features/habits/games/puzzles/mini_crossword_screen.h"
#include "features/habits/games/puzzles/sudoku9_screen.h"
#include "features/habits/games/puzzles/sudoku_screen.h"
#include "features/habits/games/puzzles/word_of_day_game.h"
#include "features/habits/games/puzzles/word_search_screen.h"
#include "features/habits/habits_screen.h"
#include "features/meals/meals_screen.h"
#include "features/notes/notes_screen.h"
#include "features/onboarding/onboarding_screen.h"
#include "features/settings/settings_screen.h"
#include "features/study/study_screen.h"
#include "features/wellness/brain_dump_screen.h"
#include "features/wellness/gastos_hormiga_screen.h"
#include "features/wellness/vision_board_screen.h"
#include "shared/widgets/window_ways_out.h"
#include "shell/app_shell.h"

#include <functional>
#include <utility>
#include <vector>

namespace plenora {

using platform::ProviderContainer;
using platform::RouterView;

namespace {

using Factory = std::function<QWidget*(ProviderContainer&, const RouterView::PageArgs&)>;

// Suits pages that need nothing from their path: the page gets the container and the args' parent,
// and params and query are ignored.
template <typename Page>
Factory page()
{
    return [](ProviderContainer& c, const RouterView::PageArgs& args) -> QWidget* { return new Page(c, args.parent); };
}

// The factory for "/canvas/:type": the :type parameter picks the canvas kind and an optional "id"
// query item picks the item to open.
Factory canvasPage()
{
    return [](ProviderContainer& c, const RouterView::PageArgs& args) -> QWidget* {
        QString type = args.params.value(QStringLiteral("type"));
        // With no type in the params the canvas opens as a "note".
        if (type.isEmpty()) {
            type = QStringLiteral("note");
        }
        std::optional<QString> id;
        // The id is set only when the query has the item, so "?id=" gives an empty string while no
        // item gives nullopt. FullyDecoded turns percent escapes back into characters, e.g.
        // "a%20b" becomes "a b".
        if (args.query.hasQueryItem(QStringLiteral("id"))) {
            id = args.query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
        }
        return new CanvasEditorScreen(c, type, id);
    };
}

// Full-window pages, in the order the router matches them.
const std::vector<std::pair<const char*, Factory>>& fullWindowPages()
{
    // A function-local static, built once on the first call and then shared by appRouteTable and
    // buildRouterView, so both walk the same paths in the same order.
    static const std::vector<std::pair<const char*, Factory>> pages{
        {"/login", page<LoginScreen>()},
        {"/registro", page<RegisterScreen>()},
        {"/recuperar", page<ForgotPasswordScreen>()},
        {"/ajustes", page<SettingsScreen>()},
        {"/eisenhower", page<EisenhowerScreen>()},
        {"/metas", page<GoalsScreen>()},
        {"/vision-board", page<VisionBoardScreen>()},
        {"/gastos-hormiga", page<GastosHormigaScreen>()},
        {"/brain-dump", page<BrainDumpScreen>()},
        {"/comidas", page<MealsScreen>()},
        {"/estudio", page<StudyScreen>()},
        {"/juegos/sudoku", page<SudokuScreen>()},
        {"/juegos/sudoku9", page<Sudoku9Screen>()},
        {"/juegos/sopa", page<WordSearchScreen>()},
        {"/juegos/memoria", page<ColorSequenceGame>()},
        {"/juegos/parejas", page<PairsGame>()},
        {"/juegos/orden", page<OrderMemoryGame>()},
        {"/juegos/palabra", page<WordOfDayGame>()},
        {"/juegos/anagrama", page<AnagramGame>()},
        {"/juegos/crucigrama", page<MiniCrosswordScreen>()},
        {"/juegos/quiz", page<GoalsQuizGame>()},
        {"/juegos/reto", page<HabitStreakGame>()},
        {"/canvas/:type", canvasPage()},
    };
    return pages;
}

// The shell's six branches; each branch's first path is its initial location.
const std::vector<std::vector<std::pair<const char*, Factory>>>& shellBranches()
{
    // Branches in order: dashboard and notes, onboarding, the four calendar views, budget, habits
    // and the games hub, corvane.
    static const std::vector<std::vector<std::pair<const char*, Factory>>> branches{
        {{"/", page<DashboardScreen>()}, {"/notas", page<NotesScreen>()}},
        {{"/comienza", page<OnboardingScreen>()}},
        {{"/calendario/anual", page<AnnualCalendarScreen>()},
         {"/calendario/mensual", page<MonthlyCalendarScreen>()},
         {"/calendario/semanal", page<WeeklyCalendarScreen>()},
         {"/calendario/diario", page<DailyCalendarScreen>()}},
        {{"/presupuesto", page<BudgetScreen>()}},
        {{"/habitos", page<HabitsScreen>()}, {"/juegos", page<GamesHubScreen>()}},
        {{"/corvane", page<CorvaneScreen>()}},
    };
    return branches;
}

}  // namespace

// Full-window pages go in before any branch, each branch becomes one addShellBranch call with its
// paths in list order, and the factories are attached later by buildRouterView.
platform::RouteTable appRouteTable()
{
    platform::RouteTable table;
    for (const auto& [path, factory] : fullWindowPages()) {
        table.addPage(QString::fromLatin1(path));
    }
    for (const auto& branch : shellBranches()) {
        QStringList paths;
        for (const auto& [path, factory] : branch) {
            paths.append(QString::fromLatin1(path));
        }
        table.addShellBranch(paths);
    }
    return table;
}

// Exact matches only. Signed out on "/metas" gives "/login"; signed in on "/registro" gives "/";
// signed out on "/recuperar", or signed in on "/notas", gives nullopt and the path stands.
std::optional<QString> signInRedirect(bool authenticated, const QString& path)
{
    const bool signInPage =
        path == QLatin1String("/login") || path == QLatin1String("/registro") || path == QLatin1String("/recuperar");
    if (!authenticated && !signInPage) {
        return QStringLiteral("/login");
    }
    if (authenticated && signInPage) {
        return QStringLiteral("/");
    }
    return std::nullopt;
}

// Only this exact path moves; "/canvas/note" opens the editor as usual.
std::optional<QString> pageRedirect(const QString& path)
{
    // The reflection is kept in a canvas page of its own kind; it opens on its own page, never
    // in the drawing editor (which would replace it with drawing content).
    if (path == QLatin1String("/canvas/onboarding")) {
        return QStringLiteral("/comienza");
    }
    return std::nullopt;
}

// Every auth state change emits refreshRequested, whatever the new state is. The state itself is
// ignored because the redirect reads auth afresh when it runs.
const platform::Provider<std::shared_ptr<RouterRefreshNotifier>> routerRefreshProvider{
    "routerRefreshProvider", [](platform::Ref& ref) {
        auto notifier = std::make_shared<RouterRefreshNotifier>();
        RouterRefreshNotifier* raw = notifier.get();
        ref.container().listen(authProvider, raw, [raw](const AppAuthState&) { emit raw->refreshRequested(); });
        return notifier;
    }};

const platform::Provider<std::shared_ptr<platform::RouterModel>> routerProvider{
    "routerProvider", [](platform::Ref& ref) {
        const auto& refresh = ref.watch(routerRefreshProvider);
        ProviderContainer* container = &ref.container();
        // The redirect captures the container, not an auth value, so each call sees the current
        // sign-in state. A sign-in target wins over a page redirect: signed out on
        // "/canvas/onboarding" goes to "/login", not "/comienza".
        auto model = std::make_shared<platform::RouterModel>(appRouteTable(), [container](const QString& path) {
            if (auto target = signInRedirect(container->read(authProvider).isAuthenticated(), path)) {
                return target;
            }
            return pageRedirect(path);
        });
        // Qt drops this connection when either the notifier or the model is destroyed.
        QObject::connect(refresh.get(), &RouterRefreshNotifier::refreshRequested, model.get(),
                         &platform::RouterModel::refresh);
        model->start(QStringLiteral("/login"));
        return model;
    }};

// Only the raw model pointer reaches the view, so the shared_ptr has to stay held elsewhere for as
// long as the view lives.
platform::RouterView* buildRouterView(ProviderContainer& container, QWidget* parent)
{
    platform::RouterModel* model = container.read(routerProvider).get();
    auto* view = new RouterView(model, parent);
    ProviderContainer* c = &container;
    // Each installed closure holds the container and view pointers and its own copy of the
    // Factory.
    auto install = [view, c](const char* path, const Factory& factory) {
        view->setPageFactory(QString::fromLatin1(path), [c, factory, view](const RouterView::PageArgs& args) {
            // A page after the first screen may draw any face: all of them are there first.
            if (view->window()->isVisible()) {
                AppFonts::registerRemainingFaces();
            }
            return factory(*c, args);
        });
    };
    // The same two lists that appRouteTable reads, so every path in the table gets a factory.
    for (const auto& [path, factory] : fullWindowPages()) {
        install(path, factory);
    }
    for (const auto& branch : shellBranches()) {
        for (const auto& [path, factory] : branch) {
            install(path, factory);
        }
    }
    // The view asks this factory for a shell, passing the host and parent; each call builds a new
    // AppShell on the container.
    view->setShellFactory(
        [c](platform::ShellHost* host, QWidget* parent) -> QWidget* { return new AppShell(*c, host, parent); });
    // The window's close and back keys, wherever the focus is.
    new WindowWaysOut(view);
    // The first location was set before the view existed: show it now.
    model->refresh();
    // Emitted here as well, so the view draws the current location whether or not refresh signals
    // on its own.
    emit model->changed();
    return view;
}

}  // namespace plenora
