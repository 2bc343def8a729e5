// LumenWindow against the stand-in engine: start-up order, first frame, message routing,
// failure and shutdown.

#include <windows.h>

#include <string>
#include <vector>

#include "engine_project.h"
#include "lumen_window.h"
#include "stand_in_control.h"
#include "test_harness.h"
#include "window_checks.h"

namespace plenora::runner::test {

namespace {

EngineProject Project()
{
    EngineProject project(L"data");
    // The second argument is the UTF-8 bytes of u umlaut; the record prints each argument's bytes
    // in hex, so it must show as [C3BC] after [61] for a.
    project.entry_arguments = {"a", "\xC3\xBC"};
    return project;
}

} // namespace

RUNNER_TEST(StartsTheEngineOverTheClientAreaAndRegistersThePluginsInOrder)
{
    LumenWindow window(Project());
    REQUIRE(window.Open(L"plenora", {10, 10}, {1280, 720}));
    const RECT client = ClientRectOf(window.GetHandle());

    // Order matters: the monitor DPI is asked before the engine is created, the controller gets
    // the client size (the client rectangle's right and bottom), and each plugin's registrar is
    // numbered from 1 in turn, with its messenger fetched and its channel set before the next
    // plugin registers.
    const std::vector<std::string> expected{
        "dpi-query monitor=1",
        "engine-create assets=data\\lumen_assets icu=data\\icudtl.dat module=data\\app.so entry=(none) "
        "args=[61][C3BC] options=0,0,0",
        "controller-create " + std::to_string(client.right) + "x" + std::to_string(client.bottom),
        "registrar 1 AppLinksPlugin",
        "messenger-of 1",
        "channel app_links",
        "registrar 2 ConnectivityPlugin",
        "messenger-of 2",
        "channel connectivity",
        "registrar 3 FileSelectorPlugin",
        "messenger-of 3",
        "channel file_selector",
        "registrar 4 SecureStoragePlugin",
        "messenger-of 4",
        "channel secure_storage",
        "registrar 5 SqlitePlugin",
        "messenger-of 5",
        "channel sqlite",
        "registrar 6 UrlLauncherPlugin",
        "messenger-of 6",
        "channel url_launcher",
        // The view is already inside the window when the callback is set, and the redraw follows.
        "next-frame-callback view-in=LUMEN_RUNNER_WIN32_WINDOW",
        "force-redraw",
    };
    CHECK_EQ(RecordedCalls(), expected);

    HWND view = static_cast<HWND>(StandInViewWindow());
    REQUIRE(view != nullptr);
    CHECK(GetParent(view) == window.GetHandle());
    CHECK_EQ(RectInParent(view), client);
    CHECK(GetFocus() == view);
}

RUNNER_TEST(StaysHiddenUntilTheFirstFrameThenShowsInPlace)
{
    LumenWindow window(Project());
    REQUIRE(window.Open(L"plenora", {10, 10}, {1280, 720}));
    HWND handle = window.GetHandle();
    // The outer rectangle is saved while hidden so that showing can be checked not to move or
    // resize the window.
    const RECT before = WindowRectOf(handle);
    CHECK(!IsWindowVisible(handle));

    // StandInDeliverFrame returns how many frame callbacks it ran: 1 here, and 0 on the later
    // call.
    REQUIRE(StandInDeliverFrame() == 1);
    CHECK(IsWindowVisible(handle));
    CHECK_EQ(WindowRectOf(handle), before);
    // visible=0 records that the window was still hidden when the callback ran, so the window is
    // shown from inside that callback.
    CHECK_EQ(CallsStartingWith(RecordedCalls(), "frame"), std::vector<std::string>{"frame visible=0"});
    // The callback runs once.
    CHECK_EQ(StandInDeliverFrame(), 0);
}

RUNNER_TEST(ViewKeepsCoveringTheClientAreaOnResizeAndDpiChange)
{
    LumenWindow window(Project());
    REQUIRE(window.Open(L"plenora", {10, 10}, {1280, 720}));
    HWND handle = window.GetHandle();
    HWND view = static_cast<HWND>(StandInViewWindow());
    REQUIRE(view != nullptr);
    window.MakeVisible();
    const RECT opened = ClientRectOf(handle);

    // Only the outer size is changed here; the view must follow the new client rectangle with no
    // further call from the test.
    SetWindowPos(handle, nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CHECK(!(ClientRectOf(handle) == opened));
    CHECK_EQ(RectInParent(view), ClientRectOf(handle));

    // Moving to a 144 DPI monitor: the window takes the rectangle Windows suggests.
    RECT suggested{30, 40, 30 + 1920, 40 + 1080};
    // The new DPI goes in both halves of wParam, and lParam points at the suggested outer
    // rectangle.
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    CHECK_EQ(WindowRectOf(handle), suggested);
    CHECK_EQ(RectInParent(view), ClientRectOf(handle));
}

RUNNER_TEST(MessagesGoToTheEngineFirst)
{
    constexpr UINT kPrivate = WM_APP + 7;
    LumenWindow window(Project());
    REQUIRE(window.Open(L"plenora", {10, 10}, {640, 480}));
    HWND handle = window.GetHandle();

    StandInClaimMessage(kPrivate, 42);
    CHECK_EQ(SendMessageW(handle, kPrivate, 0, 0), LRESULT{42});
    CHECK_EQ(StandInOfferedCount(kPrivate), 1);

    // A declined WM_FONTCHANGE reloads the fonts; one the engine handles does not.
    SendMessageW(handle, WM_FONTCHANGE, 0, 0);
    CHECK_EQ(CallsStartingWith(RecordedCalls(), "reload-fonts").size(), size_t{1});
    // Claimed from here on, so the second WM_FONTCHANGE stops at the engine; the offered count of
    // 2 shows that both were still passed to it first.
    StandInClaimMessage(WM_FONTCHANGE, 0);
    SendMessageW(handle, WM_FONTCHANGE, 0, 0);
    CHECK_EQ(CallsStartingWith(RecordedCalls(), "reload-fonts").size(), size_t{1});
    CHECK_EQ(StandInOfferedCount(WM_FONTCHANGE), 2);
}

RUNNER_TEST(OpenFailsWhenTheEngineCannotStart)
{
    // Controller creation fails, so Open must stop after its single attempt: no plugin is
    // registered and no frame callback is set.
    StandInSetControllerFails(1);
    LumenWindow window(Project());
    CHECK(!window.Open(L"plenora", {10, 10}, {640, 480}));
    const std::vector<std::string> calls = RecordedCalls();
    CHECK_EQ(CallsStartingWith(calls, "controller-create").size(), size_t{1});
    CHECK(CallsStartingWith(calls, "registrar").empty());
    CHECK(CallsStartingWith(calls, "next-frame-callback").empty());
}

RUNNER_TEST(ClosingShutsTheEngineDownBeforeTheQuitMessage)
{
    for (bool quit_when_closed : {true, false}) {
        Scope scope(quit_when_closed ? "quit when closed" : "stay");
        StandInReset();
        TakeQuitMessage();
        LumenWindow window(Project());
        REQUIRE(window.Open(L"plenora", {10, 10}, {640, 480}));
        window.SetQuitWhenClosed(quit_when_closed);
        HWND view = static_cast<HWND>(StandInViewWindow());

        SendMessageW(window.GetHandle(), WM_CLOSE, 0, 0);
        CHECK(!IsWindow(view));
        // quit-pending=0 shows the controller was destroyed exactly once, before any quit message
        // was posted.
        CHECK_EQ(CallsStartingWith(RecordedCalls(), "controller-destroy"),
                 std::vector<std::string>{"controller-destroy quit-pending=0"});
        // TakeQuitMessage tells whether a quit message was waiting; only the quit-when-closed pass
        // may leave one.
        CHECK_EQ(TakeQuitMessage(), quit_when_closed);
    }
}

} // namespace plenora::runner::test
