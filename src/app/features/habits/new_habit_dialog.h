#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace plenora {

// What the "Nuevo hábito" dialog ended with: the pressed button (true for "Guardar"), the
// field's text as typed and the chosen type key.
struct NewHabitAnswer {
    bool save = false;
    QString title;
    QString type;
};

// What the dialog stores, with the pressed button's answer (for "Cancelar" too).
using NewHabitStore = std::function<QCoro::Task<void>(NewHabitAnswer answer)>;

// The "Nuevo hábito" dialog: a title field and a drop-down of the habit types preset to
// initialType. A button runs store while the dialog stays open, once however often it is
// pressed; the dialog closes when it has completed and stays, with what was typed, when it
// fails. None when it was dismissed.
QCoro::Task<std::optional<NewHabitAnswer>> askNewHabit(QWidget* context, QString initialType, NewHabitStore store);

}  // namespace plenora
