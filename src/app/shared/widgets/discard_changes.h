#pragma once

#include <QCoroTask>

class QWidget;

namespace plenora {

// Whether a way out may leave `page`: at once when nothing is unsaved; otherwise only after the
// question "¿Descartar los cambios?" is answered "Descartar" ("Seguir editando", Escape or a
// press outside it keeps editing). While the question is open, a further way out gets false.
QCoro::Task<bool> mayLeave(QWidget* page, bool unsaved);

}  // namespace plenora
