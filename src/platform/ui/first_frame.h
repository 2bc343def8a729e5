#pragma once

#include <QObject>

#include <functional>

namespace plenora::platform::ui {

// The first frame of the program on screen: the first paint of a widget in a shown window (the
// engine's own first frame paints a hidden window, which does not count). Work the first screen
// does not draw waits for it, so that the window comes up sooner.
class FirstFrame {
public:
    // From now on, work handed to after() waits for the first frame. Called once, at start-up;
    // without it after() runs its work at once.
    static void watch();
    // Whether the first frame is being waited for.
    static bool awaited();
    // Runs fn at once when no first frame is awaited; otherwise from the event loop right after
    // the first frame, in the order handed over, unless context has gone by then.
    static void after(QObject* context, std::function<void()> fn);
};

}  // namespace plenora::platform::ui
