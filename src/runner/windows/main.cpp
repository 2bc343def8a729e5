// plenora.exe: sets up a console when debugged, starts the engine in the main window and runs
// the message loop until the window closes.

#include <windows.h>

#include <objbase.h>

#include <cstdlib>

#include "engine_project.h"
#include "lumen_window.h"
#include "runner_utils.h"

int APIENTRY wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, wchar_t* /*command_line*/, int /*show*/)
{
    using namespace plenora::runner;

    // Output goes to the console of whoever started us; under a debugger we open our own.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();

    // For the plugins' and the engine's COM use on this thread; a failure is not fatal.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // The package keeps the "data" folder beside the executable, wherever it is started from.
    EngineProject project(ExecutableFolder() + L"data");
    project.entry_arguments = CollectArguments();

    LumenWindow window(project);
    if (!window.Open(L"plenora", {10, 10}, {1280, 720}))
        return EXIT_FAILURE;
    window.SetQuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    return EXIT_SUCCESS;
}
