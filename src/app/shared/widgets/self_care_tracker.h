#pragma once

#include "shared/widgets/glass_button.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace plenora {

class RoutineToggle;

// The day's morning and evening skincare routines and its eight glasses of water. It keeps
// nothing: taps go to the owner's callbacks (a routine gets the opposite of its state, the
// glasses the count of glassCountAfterTap) and the owner sets the new values with setValues.
// The card form has the title "Autocuidado", the routines "Rutina AM" / "Rutina PM", the eight
// glass tiles and the caption "<n> / 8 vasos"; the compact form is one row: "AM", "PM" and
// eight small glasses.
class SelfCareTracker : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(bool)> onMorningChanged;
        std::function<void(bool)> onEveningChanged;
        std::function<void(int)> onGlassesChanged;
    };

    static constexpr int kGlasses = 8;

    SelfCareTracker(bool morningDone, bool eveningDone, int glasses, Callbacks callbacks, bool compact = false,
                    QWidget* parent = nullptr);

    void setValues(bool morningDone, bool eveningDone, int glasses);

    bool isCompact() const { return compact_; }
    RoutineToggle* morningToggle() const { return morning_; }
    RoutineToggle* eveningToggle() const { return evening_; }
    GlassButton* glass(int index) const { return glasses_.at(std::size_t(index)); }
    // The "<n> / 8 vasos" caption; none in the compact form.
    QLabel* countCaption() const { return caption_; }

    static QString countText(int glasses);

private:
    bool compact_;
    RoutineToggle* morning_ = nullptr;
    RoutineToggle* evening_ = nullptr;
    std::vector<GlassButton*> glasses_;
    QLabel* caption_ = nullptr;
};

}  // namespace plenora
