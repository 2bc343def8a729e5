// plenora.exe itself: started as a user would start it, and its resources read back.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runner_utils.h"
#include "test_harness.h"
#include "window_checks.h"

namespace plenora::runner::test {

namespace {

// The plenora.exe built beside the tests, or the one PLENORA_PROGRAM names (the packaged program,
// linked with the real engine, whose resources must read back the same).
std::wstring ProgramPath()
{
    // GetEnvironmentVariableW returns 0 when the variable is unset and the size it needs, at least
    // MAX_PATH, when the value does not fit, so only a value that fit whole is used; otherwise the
    // program beside the tests is taken.
    wchar_t named[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"PLENORA_PROGRAM", named, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        return named;
    return ProgramFolder() + L"plenora.exe";
}

// GetTempFileNameW with 0 as the unique number picks a fresh name and creates an empty file there;
// a caller that needs only the name deletes it.
std::wstring TempFile(const wchar_t* prefix)
{
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, prefix, 0, path);
    return path;
}

// A missing file gives no lines. The file is read in binary mode and split only on '\n', so a line
// ending in CRLF keeps its '\r'; prefix matching in the tests is unaffected.
std::vector<std::string> ReadLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return lines;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct Run {
    bool started = false;
    bool ended = false;
    DWORD exit_code = 0;
    std::vector<std::string> calls;
};

// Starts plenora.exe with the arguments (as they follow the program name on the command line)
// and the stand-in engine's settings, and waits a bounded time for it to end.
Run StartPlenora(const std::wstring& arguments, const std::vector<std::pair<const wchar_t*, const wchar_t*>>& settings)
{
    Run run;
    const std::wstring log = TempFile(L"lsi");
    // The log file is removed so that only lines written by this run can be read back.
    DeleteFileW(log.c_str());
    // The settings go into this process's environment and reach the child because CreateProcessW
    // gets no environment block of its own; they are removed right after so they do not carry into
    // later rows or tests.
    SetEnvironmentVariableW(L"LUMEN_STAND_IN_LOG", log.c_str());
    for (const auto& [name, value] : settings)
        SetEnvironmentVariableW(name, value);

    // The quoted program path comes first so the arguments reach the program exactly as written
    // after its name.
    std::wstring command_line = L"\"" + ProgramPath() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Started from another working folder: the package is found beside the program all the same.
    wchar_t working_folder[MAX_PATH];
    GetTempPathW(MAX_PATH, working_folder);
    // CreateProcessW may write into the command-line buffer, so it gets the non-const data() of a
    // local string.
    run.started = CreateProcessW(ProgramPath().c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 working_folder, &startup, &process) != 0;

    SetEnvironmentVariableW(L"LUMEN_STAND_IN_LOG", nullptr);
    for (const auto& setting : settings)
        SetEnvironmentVariableW(setting.first, nullptr);
    if (!run.started)
        return run;

    // A program still running after 60 seconds is ended with exit code 99, and the row then fails
    // on ended instead of waiting forever.
    run.ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    if (!run.ended)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &run.exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The log is read only after the process has ended, so it holds every line the run wrote.
    run.calls = ReadLines(log);
    DeleteFileW(log.c_str());
    return run;
}

// The program file loaded for its resources only.
class ResourceFile {
public:
    // Loading as a data file and image resource maps the resources without running any of the
    // program's code.
    ResourceFile()
        : module_(LoadLibraryExW(ProgramPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~ResourceFile()
    {
        if (module_)
            FreeLibrary(module_);
    }
    // Copies are deleted because each object frees its module exactly once.
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    bool loaded() const { return module_ != nullptr; }

    // Returns an empty string when the resource is missing, which the callers' size checks then
    // catch.
    std::string Bytes(LPCWSTR name, LPCWSTR type) const
    {
        HRSRC resource = FindResourceW(module_, name, type);
        if (!resource)
            return {};
        HGLOBAL data = LoadResource(module_, resource);
        const auto* bytes = static_cast<const char*>(LockResource(data));
        return bytes ? std::string(bytes, SizeofResource(module_, resource)) : std::string();
    }

private:
    HMODULE module_;
};

#pragma pack(push, 2)
// One entry of an icon group resource: with 2-byte packing it is 14 bytes, the size the group
// length check multiplies by. A width or height of 0 stands for 256.
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colour_count;
    BYTE reserved;
    WORD planes;
    WORD bit_count;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

} // namespace

RUNNER_TEST(PlenoraHandsTheArgumentsToTheEngineAndExitsWithItsStatus)
{
    const std::wstring folder = ProgramFolder();
    // The engine is expected to get absolute paths under the data folder beside the program,
    // whatever the working folder.
    const std::string data = WideToUtf8(folder.c_str()) + "data\\";
    const std::string paths = "engine-create assets=" + data + "lumen_assets icu=" + data + "icudtl.dat module=" +
                              data + "app.so entry=(none) ";
    // Each row's expected calls are prefixes that must occur in the log in the given order, with
    // any other lines allowed between them.
    const struct {
        const char* name;
        std::wstring arguments;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> settings;
        DWORD exit_code;
        std::vector<std::string> expected_calls; // lines starting so, in this order
    } rows[] = {
        {"a and u umlaut, closed after the first frame",
         L"a \u00FC",
         {{L"LUMEN_STAND_IN_AUTOCLOSE", L"1"}},
         0,
         {paths + "args=[61][C3BC] options=0,0,0",
          "registrar 6 UrlLauncherPlugin", "force-redraw", "frame visible=0", "after-frame visible=1 class-icon=1",
          "controller-destroy quit-pending=0"}},
        {"engine that cannot start",
         L"",
         {{L"LUMEN_STAND_IN_FAIL", L"1"}},
         1,
         {paths + "args= options=0,0,0",
          "controller-create "}},
    };
    for (const auto& row : rows) {
        Scope scope(row.name);
        const Run run = StartPlenora(row.arguments, row.settings);
        REQUIRE(run.started);
        REQUIRE(run.ended);
        CHECK_EQ(run.exit_code, row.exit_code);
        auto at = run.calls.begin();
        for (const std::string& expected : row.expected_calls) {
            // The search resumes at the previous match, so a line found earlier in the log than
            // the one before it counts as missing.
            at = std::find_if(at, run.calls.end(),
                              [&](const std::string& call) { return call.rfind(expected, 0) == 0; });
            if (at == run.calls.end()) {
                Fail(__FILE__, __LINE__, "missing or out of order: " + expected + " in " + Show(run.calls));
                break;
            }
        }
    }
}

RUNNER_TEST(VersionInformationReadsBack)
{
    const std::wstring path = ProgramPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    REQUIRE(size > 0);
    std::vector<BYTE> info(size);
    REQUIRE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    WORD* translation = nullptr;
    UINT length = 0;
    REQUIRE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                           &length));
    REQUIRE(length >= 2 * sizeof(WORD));
    // These two words form the string-table key 040904E4 used below: each word in hex, one after
    // the other.
    CHECK_EQ(translation[0], WORD{0x0409});
    CHECK_EQ(translation[1], WORD{0x04E4});

    const std::pair<const wchar_t*, std::wstring> strings[] = {
        {L"FileVersion", L"1.0.0+1"},      {L"ProductVersion", L"1.0.0+1"},
        {L"ProductName", L"plenora"},      {L"InternalName", L"plenora"},
        {L"FileDescription", L"plenora"},  {L"CompanyName", PLENORA_COMPANY_NAME_TEXT},
        {L"OriginalFilename", L"plenora.exe"},
    };
    for (const auto& [name, expected] : strings) {
        Scope scope(std::string(name, name + wcslen(name)));
        wchar_t* value = nullptr;
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
        const bool found = VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length);
        CHECK(found && value && std::wstring(value) == expected);
    }

    VS_FIXEDFILEINFO* fixed = nullptr;
    REQUIRE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    CHECK_EQ(fixed->dwSignature, DWORD{0xFEEF04BD});
    CHECK_EQ(fixed->dwFileVersionMS, DWORD{0x00010000});
    CHECK_EQ(fixed->dwFileVersionLS, DWORD{0x00000001});
    CHECK_EQ(fixed->dwProductVersionMS, DWORD{0x00010000});
    CHECK_EQ(fixed->dwProductVersionLS, DWORD{0x00000001});
}

RUNNER_TEST(IconGroupHoldsTheTenImages)
{
    ResourceFile program;
    REQUIRE(program.loaded());
    // The group starts with a 6-byte header holding the image count as a WORD at offset 4, then
    // one entry per image; ten entries give 6 + 10 * 14 = 146 bytes.
    const std::string group = program.Bytes(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    REQUIRE(group.size() >= 6);
    const WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
    REQUIRE(group.size() == 6 + count * sizeof(GroupIconEntry));

    std::vector<std::pair<int, int>> images; // side, bits per pixel
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(group.data() + 6);
    for (WORD i = 0; i < count; ++i) {
        const GroupIconEntry& entry = entries[i];
        const int side = entry.width == 0 ? 256 : entry.width;
        images.emplace_back(side, entry.bit_count);
        Scope scope(std::to_string(side) + " at " + std::to_string(entry.bit_count) + " bits");
        CHECK_EQ(int(entry.height == 0 ? 256 : entry.height), side);
        // Each image is one the system can turn into an icon.
        std::string bits = program.Bytes(MAKEINTRESOURCEW(entry.id), RT_ICON);
        CHECK_EQ(bits.size(), size_t{entry.bytes});
        // 0x00030000 is the icon format version CreateIconFromResourceEx takes for icon resources,
        // and TRUE asks for an icon rather than a cursor.
        HICON icon = bits.empty() ? nullptr
                                  : CreateIconFromResourceEx(reinterpret_cast<BYTE*>(bits.data()),
                                                             static_cast<DWORD>(bits.size()), TRUE, 0x00030000,
                                                             side, side, LR_DEFAULTCOLOR);
        CHECK(icon != nullptr);
        if (icon)
            DestroyIcon(icon);
    }
    // Sorting makes the comparison independent of the order in which the group lists its images.
    std::sort(images.begin(), images.end());
    const std::vector<std::pair<int, int>> expected{{16, 4}, {16, 8}, {16, 32}, {32, 4}, {32, 8},
                                                    {32, 32}, {48, 4}, {48, 8}, {48, 32}, {256, 32}};
    CHECK(images == expected);
}

RUNNER_TEST(ManifestAsksForInvokerPerMonitorV2AndWindows10)
{
    ResourceFile program;
    REQUIRE(program.loaded());
    const std::string manifest = program.Bytes(MAKEINTRESOURCEW(1), RT_MANIFEST);
    // Plain substring searches in the manifest text: layout and attribute order elsewhere do not
    // matter, but these exact spellings must appear.
    for (const char* expected : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                                 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        Scope scope(expected);
        CHECK(manifest.find(expected) != std::string::npos);
    }
}

} // namespace plenora::runner::test
