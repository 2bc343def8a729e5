#pragma once

#include <QCoroTask>

#include <functional>

class QWidget;

namespace plenora {

// Whether a way out may leave `page`: at once when nothing is unsaved; otherwise only after the
// question "¿Descartar los cambios?" is answered "Descartar" ("Seguir editando", Escape or a
// press outside it keeps editing). While the question is open, a further way out gets false.
QCoro::Task<bool> mayLeave(QWidget* page, bool unsaved);

// Marks `page` as holding work of its own that leaving would lose; `unsaved` says whether it
// holds some now. Besides the page's own ways out, the window's close asks about it (see
// WindowWaysOut). Lives as long as the page.
void watchUnsavedWork(QWidget* page, std::function<bool()> unsaved);

// Whether a page watched inside `window`, or a dialog or sheet open over it, holds unsaved work.
bool holdsUnsavedWork(const QWidget* window);

}  // namespace plenora
