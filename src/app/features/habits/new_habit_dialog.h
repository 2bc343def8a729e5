#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

namespace plenora {

// What the "Nuevo hábito" dialog ended with: the pressed button (true for "Guardar"), the
// field's text as typed and the chosen type key.
struct NewHabitAnswer {
    bool save = false;
    QString title;
    QString type;
};

// The "Nuevo hábito" dialog: a title field and a drop-down of the habit types preset to
// initialType. None when it was dismissed.
QCoro::Task<std::optional<NewHabitAnswer>> askNewHabit(QWidget* context, QString initialType);

}  // namespace plenora
