#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class QWidget;

namespace plenora {

namespace platform {
class RouterView;
}

// The ways out and back of the window that shows the router's pages, wherever the focus is:
// - A close of the window (its title bar, the desktop ending the program) while a page or an
//   open dialog or sheet holds unsaved work (see watchUnsavedWork) is kept off and asks
//   "¿Descartar los cambios?" as the pages' own ways out do; "Descartar" closes the window,
//   "Seguir editando" keeps it. With nothing unsaved the window closes at once.
// - Escape, Alt+Left, the Back key and the mouse's back button that no widget took (the focus
//   outside the page, or nowhere) go to the page on top, as if they had reached it (an open
//   dialog or sheet takes Escape first).
// - The page on top takes the focus when it is shown, unless the focus already is in it.
// Lives as long as the router's view.
class WindowWaysOut : public QObject {
public:
    explicit WindowWaysOut(platform::RouterView* router);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();
    void focusPageOnTop();
    bool closeAllowed();
    QCoro::Task<void> askThenClose();
    bool passBackKey(QEvent* event);

    platform::RouterView* router_;
    QPointer<QWidget> window_;
    bool closing_ = false;
};

}  // namespace plenora
