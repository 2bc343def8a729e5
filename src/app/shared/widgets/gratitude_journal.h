#pragma once

#include "shared/widgets/text_controller.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;

namespace plenora {

// The day's three gratitude lines under "Hoy agradezco por…", each field bound to one of the
// owner's controllers (which it never creates or deletes). Every edit the user makes in a field
// writes the controller and calls the change callback once; a text the owner loads into a
// controller is shown and calls nothing.
class GratitudeJournal : public QWidget {
    Q_OBJECT
public:
    GratitudeJournal(std::array<TextController*, 3> controllers, std::function<void()> onChanged,
                     QWidget* parent = nullptr);

    QLineEdit* field(int index) const { return fields_.at(std::size_t(index)); }

private:
    std::array<QPointer<TextController>, 3> controllers_;
    std::array<QLineEdit*, 3> fields_{};
    std::function<void()> onChanged_;
};

}  // namespace plenora
