#pragma once

#include "core/theme/app_colors.h"
#include "platform/ui/text_style.h"
#include "platform/ui/value_transition.h"

#include <QAbstractButton>

#include <functional>

namespace plenora {

// A skincare routine as one tap target: the icon, a gap, the label and, when done, a mint
// check circle. Done, the background is lavender at 45 % and the icon ink; not done, the glass
// overlay of the theme and the icon in muted ink. A press highlights it over 200 ms. A tap
// reports the opposite of the shown state; the toggle changes only when its user sets it.
class RoutineToggle : public QAbstractButton {
public:
    struct Metrics {
        double iconSize = 22;
        double checkSize = 16;
        double height = 44;
        double radius = 12;
        double padding = 12;
        // Label style of a brightness.
        std::function<platform::ui::TextStyle(Brightness)> labelStyle;
        // Shrunk to its content (true) or as wide as its slot (false).
        bool shrink = false;
    };

    RoutineToggle(const QString& icon, const QString& label, bool done, std::function<void(bool)> onChanged,
                  Metrics metrics, QWidget* parent = nullptr);

    bool isDone() const { return isChecked(); }
    void setDone(bool done);
    QString label() const { return text(); }
    QColor shownBackground() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void nextCheckState() override {}  // the user decides the state

private:
    QString icon_;
    std::function<void(bool)> onChanged_;
    Metrics metrics_;
    platform::ui::ValueTransition highlight_;
};

}  // namespace plenora
