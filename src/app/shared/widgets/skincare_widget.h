#pragma once

#include <QWidget>

#include <functional>

namespace plenora {

class RoutineToggle;

// The dashboard's skincare panel "Skincare": the lines "AM" and "PM". A tap on a line reports
// the opposite of its state to that routine's callback; the owner sets the new states.
class SkincareWidget : public QWidget {
    Q_OBJECT
public:
    SkincareWidget(bool morningDone, bool eveningDone, std::function<void(bool)> onMorningChanged,
                   std::function<void(bool)> onEveningChanged, QWidget* parent = nullptr);

    void setValues(bool morningDone, bool eveningDone);
    RoutineToggle* morningChip() const { return morning_; }
    RoutineToggle* eveningChip() const { return evening_; }

private:
    RoutineToggle* morning_;
    RoutineToggle* evening_;
};

}  // namespace plenora
