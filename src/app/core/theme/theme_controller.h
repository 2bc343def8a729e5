#pragma once

#include "core/theme/app_colors.h"

#include <QObject>
#include <QPointer>

class QApplication;

namespace plenora::platform::ui {
class SystemBrightness;
}

namespace plenora {

// Keeps the application's theme in line with the system's light or dark setting: applies the
// theme at once and again, live, whenever the setting changes. Every view repaints through its
// palette-change event.
class ThemeController : public QObject {
    Q_OBJECT
public:
    explicit ThemeController(QApplication* app, platform::ui::SystemBrightness* system = nullptr);

    Brightness brightness() const { return brightness_; }

signals:
    void brightnessChanged(plenora::Brightness brightness);

private:
    void apply(Brightness b);

    QPointer<QApplication> app_;
    Brightness brightness_ = Brightness::light;
    bool applied_ = false;
};

}  // namespace plenora
