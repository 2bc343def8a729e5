#pragma once

#include "core/theme/app_colors.h"

#include <QObject>
#include <QPointer>

#include <chrono>

class QApplication;

namespace plenora::platform::ui {
class SystemBrightness;
}

namespace plenora {

// Keeps the application's theme in line with the system's light or dark setting: applies the
// theme at once and again, live, whenever the setting changes (blended in over 200 ms). Every
// view repaints through its palette-change event.
class ThemeController : public QObject {
    Q_OBJECT
public:
    explicit ThemeController(QApplication* app, platform::ui::SystemBrightness* system = nullptr);

    Brightness brightness() const { return brightness_; }

    // How long a live switch takes to blend from the old look into the new one.
    static constexpr std::chrono::milliseconds kSwitchDuration{200};

signals:
    void brightnessChanged(plenora::Brightness brightness);

private:
    void apply(Brightness b);

    QPointer<QApplication> app_;
    Brightness brightness_ = Brightness::light;
    bool applied_ = false;
};

}  // namespace plenora
