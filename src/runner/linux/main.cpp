// The Linux host: starts the engine with the app module in its window and runs the event loop
// until the window is closed.
#include "runner/linux/lumen_window.h"
#include "runner/linux/runner_utils.h"
#include "runner/linux/termination_signals.h"

#include "engine/startup_marks.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace plenora::runner;
    plenora::lumen::startupMark("main");

    // Copied before the toolkit takes its own options out of the command line.
    EngineProject project = EngineProject::ForDataFolder(ExecutableFolder() + "/data");
    project.entryArguments = CollectArguments(argc, argv);

    LumenWindow window(std::move(project));
    if (!window.Open("plenora", {10, 10}, {1280, 720})) {
        std::fprintf(stderr, "plenora: the window's view could not be created\n");
        return 1;
    }
    window.SetQuitWhenClosed(true);
    const TerminationSignals termination([&window] { window.Close(); });
    return QApplication::exec();
}
