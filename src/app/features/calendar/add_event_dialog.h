#pragma once

#include "platform/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace plenora {

// The dialog "Evento · día <day>" with the fields "Título" and "Hora (opcional)" (prefilled
// "9"). "Guardar" with a title that is not blank adds the event to the month (0..11) and day
// through the calendar repository while the dialog stays open, once however often it is
// pressed; a failed write leaves the dialog open with what was typed. "Cancelar", a dismissal
// or a blank title store nothing. Ends when the dialog has closed and the event, if any, is
// stored.
QCoro::Task<void> showAddEventDialog(QWidget* context, platform::ProviderContainer& container, int month, int day);

// The start hour of an hour text: the trimmed text read as a whole number (an optional sign
// and decimal digits), none when it is empty or not such a number. No range check.
std::optional<int> parseEventHour(const QString& text);

}  // namespace plenora
