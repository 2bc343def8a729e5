#pragma once

#include "platform/ui/dialogs.h"

#include <QTime>
#include <QWidget>

class QSpinBox;

namespace plenora::platform::ui {

// The content of the time dialog: the hour (0 to 23) and the minute (0 to 59) in two large
// two-digit fields side by side, each turning over at its ends.
class TimeFields : public QWidget {
    Q_OBJECT
public:
    explicit TimeFields(QTime initial, QWidget* parent = nullptr);

    QTime time() const;
    void setTime(QTime t);
    QSpinBox* hourField() const { return hour_; }
    QSpinBox* minuteField() const { return minute_; }

private:
    QSpinBox* hour_;
    QSpinBox* minute_;
};

// The time dialog ("Seleccionar hora"), set to `initial` (now when invalid): the chosen time
// when "Aceptar" is pressed, none when "Cancelar" is pressed or the dialog is dismissed.
QCoro::Task<std::optional<QTime>> pickTime(QWidget* context, QTime initial);

}  // namespace plenora::platform::ui
