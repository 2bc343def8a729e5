#include "engine/toolkit.h"

#include "engine/paths.h"
#include "engine/startup_marks.h"

#include <QApplication>
#include <QThread>

#if !defined(_WIN32)
#include <dlfcn.h>

#include <thread>
#endif

namespace plenora::lumen {

namespace {

struct State {
    int users = 0;
    // Deleted only by release: never from a static destructor at exit, when the toolkit's own
    // globals may be gone already.
    QApplication* owned = nullptr;
    // QApplication keeps references to argc and argv for its whole life.
    int argc = 0;
    std::vector<std::string> storage;
    std::vector<char*> argv;
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

void Toolkit::acquire(const std::vector<std::string>& arguments)
{
    State& s = state();
    ++s.users;
    if (QCoreApplication::instance()) {
        return;
    }
    s.storage.clear();
    const std::string program = executablePath();
    s.storage.push_back(program.empty() ? std::string("plenora") : program);
    s.storage.insert(s.storage.end(), arguments.begin(), arguments.end());
    s.argv.clear();
    for (std::string& a : s.storage) {
        s.argv.push_back(a.data());
    }
    s.argv.push_back(nullptr);
    s.argc = static_cast<int>(s.storage.size());
#if !defined(_WIN32)
    // Fontconfig (loaded with the toolkit) reads its configuration on the first text a program
    // measures, tens of milliseconds of files read and parsed; read it on a thread of its own
    // while the application connects to the display. Fontconfig may be entered from any
    // thread; the thread is done before the application is handed out.
    std::thread fontConfiguration;
    using Initialize = int (*)();
    if (auto* initialize = reinterpret_cast<Initialize>(::dlsym(RTLD_DEFAULT, "FcInit"))) {
        fontConfiguration = std::thread([initialize] { initialize(); });
    }
    s.owned = new QApplication(s.argc, s.argv.data());
    startupMark("application");
    if (fontConfiguration.joinable()) {
        fontConfiguration.join();
    }
    startupMark("fonts configured");
#else
    s.owned = new QApplication(s.argc, s.argv.data());
#endif
}

void Toolkit::release()
{
    State& s = state();
    if (s.users > 0 && --s.users == 0) {
        // An application cannot be deleted from inside its own event loop (a window closed from
        // the loop releases the last controller there); it then lives until the process ends.
        if (s.owned && QThread::currentThread()->loopLevel() == 0) {
            delete s.owned;
            s.owned = nullptr;
        }
    }
}

}  // namespace plenora::lumen
