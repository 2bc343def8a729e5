// Win32Window under wine: DPI-scaled creation, the window class's lifetime, the title-bar theme
// from the registry.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "stand_in_control.h"
#include "test_harness.h"
#include "win32_window.h"
#include "window_checks.h"

namespace plenora::runner::test {

namespace {

// ClassRegistered looks up this name in the test program's module, so the lifetime checks see
// Win32Window's class only if it registers under exactly this name.
constexpr wchar_t kClassName[] = L"LUMEN_RUNNER_WIN32_WINDOW";

// GetClassInfoExW returns nonzero only while a class of this name is registered for the module, so
// the result follows registration and unregistration directly.
bool ClassRegistered()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &info) != 0;
}

// Every title-bar attribute call, in order.
struct AttributeCall {
    HWND window;
    DWORD attribute;
    BOOL value;
    DWORD size;
};
// Cleared by each ScratchTheme constructor, so a test sees only the title-bar calls made after its
// theme was set up.
std::vector<AttributeCall> g_attribute_calls;

// Reads the value as a BOOL and always reports success; the size is recorded separately so the
// tests can check that it matches sizeof(BOOL).
HRESULT WINAPI RecordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    g_attribute_calls.push_back({window, attribute, *static_cast<const BOOL*>(value), size});
    return S_OK;
}

// Points HKEY_CURRENT_USER at a scratch key for as long as it lives, and watches the title-bar
// call instead of DWM.
class ScratchTheme {
public:
    // The leftover tree is deleted before the override, so it is removed from the real
    // HKEY_CURRENT_USER. ready() is false when either the key creation or the override fails.
    ScratchTheme()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
        RegCreateKeyExW(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch_, nullptr);
        overridden_ = scratch_ && RegOverridePredefKey(HKEY_CURRENT_USER, scratch_) == ERROR_SUCCESS;
        previous_ = ReplaceWindowAttributeSetter(&RecordAttribute);
        g_attribute_calls.clear();
    }
    // Undoes the constructor in reverse order. The override is removed before the tree is deleted,
    // so the delete reaches the real hive and not the scratch key itself.
    ~ScratchTheme()
    {
        ReplaceWindowAttributeSetter(previous_);
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (scratch_)
            RegCloseKey(scratch_);
        RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
    }
    ScratchTheme(const ScratchTheme&) = delete;
    ScratchTheme& operator=(const ScratchTheme&) = delete;

    bool ready() const { return overridden_; }

    // Writes "AppsUseLightTheme" with the given type and bytes; type 0 deletes it.
    void SetLightTheme(DWORD type, const void* data, DWORD size)
    {
        HKEY personalize = nullptr;
        // While the override is active, this path is created under the scratch key, so the user's
        // real theme setting is never touched.
        RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &personalize,
                        nullptr);
        if (type == 0)
            RegDeleteValueW(personalize, L"AppsUseLightTheme");
        else
            RegSetValueExW(personalize, L"AppsUseLightTheme", 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(personalize);
    }
    // Writes a four-byte REG_DWORD, which is the only row type that leads to a title-bar call.
    void SetLightTheme(DWORD value) { SetLightTheme(REG_DWORD, &value, sizeof(value)); }

private:
    static constexpr wchar_t kScratch[] = L"Software\\PlenoraRunnerTests";
    static constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    HKEY scratch_ = nullptr;
    bool overridden_ = false;
    // The setter that was installed before this object; the destructor puts it back.
    WindowAttributeSetter previous_ = nullptr;
};

} // namespace

// Each expected rect is the origin and size scaled by dpi/96. At 120 the factor is 1.25, so
// 1280x720 becomes 1600x900 and the origin 10 becomes 12. At 144 the factor is 1.5, giving
// 1920x1080 at 15.
RUNNER_TEST(OpensHiddenAndScaledToTheDpiOfTheMonitorNearTheOrigin)
{
    const struct {
        unsigned int dpi;
        RECT outer;
    } rows[] = {
        {96, {10, 10, 10 + 1280, 10 + 720}},
        {120, {12, 12, 12 + 1600, 12 + 900}},
        {144, {15, 15, 15 + 1920, 15 + 1080}},
    };
    for (const auto& row : rows) {
        Scope scope("dpi " + std::to_string(row.dpi));
        // Reset per row so that the single "dpi-query" entry checked below comes from this row's
        // window.
        StandInReset();
        StandInSetMonitorDpi(row.dpi);
        Win32Window window;
        REQUIRE(window.Open(L"plenora", {10, 10}, {1280, 720}));
        CHECK_EQ(WindowRectOf(window.GetHandle()), row.outer);
        CHECK(!IsWindowVisible(window.GetHandle()));
        // The DPI came from the monitor the origin lies on.
        CHECK_EQ(CallsStartingWith(RecordedCalls(), "dpi-query"), std::vector<std::string>{"dpi-query monitor=1"});
    }
}

// Two windows share one class. Closing a window or destroying one of the two objects keeps it
// registered. Destroying the last object unregisters it, and the next Open registers it again.
RUNNER_TEST(WindowClassIsRegisteredOnceAndUnregisteredWithTheLastWindow)
{
    auto first = std::make_unique<Win32Window>();
    auto second = std::make_unique<Win32Window>();
    REQUIRE(first->Open(L"first", {10, 10}, {320, 200}));
    REQUIRE(second->Open(L"second", {40, 40}, {320, 200}));
    CHECK(ClassRegistered());

    // Closing a window keeps the class while its object lives; so does deleting one of two.
    first->Close();
    CHECK(first->GetHandle() == nullptr);
    CHECK(ClassRegistered());
    first.reset();
    CHECK(ClassRegistered());
    CHECK(IsWindow(second->GetHandle()));

    second.reset();
    CHECK(!ClassRegistered());

    // A later window registers it again.
    Win32Window third;
    CHECK(third.Open(L"third", {10, 10}, {320, 200}));
    CHECK(ClassRegistered());
}

RUNNER_TEST(ClosingPostsTheQuitMessageOnlyWhenAsked)
{
    // The queue is drained first, so the final TakeQuitMessage reports only what this window's
    // WM_CLOSE posted.
    for (bool quit_when_closed : {true, false}) {
        Scope scope(quit_when_closed ? "quit when closed" : "stay");
        TakeQuitMessage();
        Win32Window window;
        REQUIRE(window.Open(L"plenora", {10, 10}, {320, 200}));
        window.SetQuitWhenClosed(quit_when_closed);
        HWND handle = window.GetHandle();
        // SendMessageW handles WM_CLOSE before it returns, so the destroyed handle and the cleared
        // GetHandle are visible on the next lines.
        SendMessageW(handle, WM_CLOSE, 0, 0);
        CHECK(!IsWindow(handle));
        CHECK(window.GetHandle() == nullptr);
        CHECK_EQ(TakeQuitMessage(), quit_when_closed);
    }
}

// Only a REG_DWORD value yields a call. 0 gives TRUE and 1 gives FALSE. A missing value and a
// REG_SZ "0" both leave the title bar alone.
RUNNER_TEST(TitleBarFollowsAppsUseLightTheme)
{
    const DWORD zero = 0, one = 1;
    const wchar_t text[] = L"0";
    const struct {
        const char* name;
        DWORD type; // 0: no value
        const void* data;
        DWORD size;
        int calls;
        BOOL dark;
    } rows[] = {
        {"0: dark", REG_DWORD, &zero, sizeof(zero), 1, TRUE},
        {"1: not dark", REG_DWORD, &one, sizeof(one), 1, FALSE},
        {"missing", 0, nullptr, 0, 0, FALSE},
        {"wrong type", REG_SZ, text, sizeof(text), 0, FALSE},
    };
    for (const auto& row : rows) {
        Scope scope(row.name);
        ScratchTheme theme;
        REQUIRE(theme.ready());
        theme.SetLightTheme(row.type, row.data, row.size);
        Win32Window window;
        REQUIRE(window.Open(L"plenora", {10, 10}, {320, 200}));
        // Checked with REQUIRE so that [0] below is read only when a call was recorded.
        REQUIRE(static_cast<int>(g_attribute_calls.size()) == row.calls);
        if (row.calls) {
            CHECK(g_attribute_calls[0].window == window.GetHandle());
            CHECK_EQ(g_attribute_calls[0].attribute, DWORD{20});
            CHECK_EQ(g_attribute_calls[0].size, DWORD{sizeof(BOOL)});
            CHECK_EQ(g_attribute_calls[0].value, row.dark);
        }
    }
}

// At Open the value is 0, so the first call is TRUE. Each colorization message re-reads the key:
// switching to 1 records FALSE, and switching back to 0 records TRUE.
RUNNER_TEST(TitleBarFollowsALiveThemeSwitch)
{
    ScratchTheme theme;
    REQUIRE(theme.ready());
    theme.SetLightTheme(0);
    Win32Window window;
    REQUIRE(window.Open(L"plenora", {10, 10}, {320, 200}));

    theme.SetLightTheme(1);
    SendMessageW(window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    theme.SetLightTheme(0);
    SendMessageW(window.GetHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);

    std::vector<BOOL> values;
    for (const AttributeCall& call : g_attribute_calls)
        values.push_back(call.value);
    CHECK(values == (std::vector<BOOL>{TRUE, FALSE, TRUE}));
}

} // namespace plenora::runner::test
