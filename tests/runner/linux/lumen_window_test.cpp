// The host window against the real engine and the engine tests' app module.
#include "runner/linux/lumen_window.h"

#include "support/await.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using plenora::runner::EngineProject;
using plenora::runner::LumenWindow;
using plenora::test::waitUntil;

// Uses the given module path and entry arguments with a fixed assets directory.
EngineProject projectFor(const std::string& module, std::vector<std::string> args)
{
    EngineProject project;
    project.appModulePath = module;
    project.assetsPath = "data/lumen_assets";
    project.entryArguments = std::move(args);
    return project;
}

TEST(LumenWindow, StaysHiddenUntilTheFirstFrameThenShowsTitledAndPlaced)
{
    // The module hands its root view over only after its entry returned.
    LumenWindow window(projectFor(LUMEN_TEST_MODULE, {"later"}));
    // Open succeeds before any frame, so the window exists but is not yet visible.
    ASSERT_TRUE(window.Open("plenora", {10, 10}, {1280, 720}));
    QWidget* shown = window.window();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("plenora"));

    // It becomes visible only after the first frame. Size and position then match what was passed
    // to Open.
    ASSERT_TRUE(waitUntil([&] { return shown->isVisible(); }));
    EXPECT_EQ(shown->size(), QSize(1280, 720));
    EXPECT_EQ(shown->pos(), QPoint(10, 10));
    // The view is the window: the module's root view fills it.
    auto* root = shown->findChild<QLabel*>(QStringLiteral("test_root"));
    ASSERT_NE(root, nullptr);
    // The root label's geometry equals the window's whole rect.
    EXPECT_EQ(root->geometry(), shown->rect());
}

TEST(LumenWindow, ClosingReleasesTheEngineAndItsView)
{
    LumenWindow window(projectFor(LUMEN_TEST_MODULE, {"root"}));
    ASSERT_TRUE(window.Open("plenora", {10, 10}, {640, 480}));
    // Waits until the window is shown, so Close acts on a fully opened window.
    ASSERT_TRUE(waitUntil([&] { return window.window() && window.window()->isVisible(); }));
    window.Close();
    // Release is asynchronous, hence the wait. After it the window pointer is null too.
    EXPECT_TRUE(waitUntil([&] { return window.controller() == nullptr; }));
    EXPECT_EQ(window.window(), nullptr);
}

TEST(LumenWindow, OpenFailsWhenTheViewCannotBeCreated)
{
    // A module path that does not exist makes Open fail.
    LumenWindow missing(projectFor("/nonexistent/data/app.so", {}));
    EXPECT_FALSE(missing.Open("plenora", {10, 10}, {1280, 720}));
    // A module that loads but gives no view also fails, and no window is kept.
    LumenWindow noView(projectFor(LUMEN_TEST_MODULE, {"noview"}));
    EXPECT_FALSE(noView.Open("plenora", {10, 10}, {1280, 720}));
    EXPECT_EQ(noView.window(), nullptr);
}

}  // namespace
