#include "core/theme/theme_controller.h"

#include "core/theme/app_theme.h"
#include "platform/ui/system_brightness.h"

#include <QApplication>

namespace plenora {

ThemeController::ThemeController(QApplication* app, platform::ui::SystemBrightness* system)
    : QObject(app), app_(app)
{
    auto* source = system ? system : &platform::ui::SystemBrightness::instance();
    connect(source, &platform::ui::SystemBrightness::changed, this, [this](Brightness b) { apply(b); });
    apply(source->brightness());
}

void ThemeController::apply(Brightness b)
{
    if (applied_ && b == brightness_) {
        return;
    }
    applied_ = true;
    brightness_ = b;
    AppTheme::apply(app_, b);
    emit brightnessChanged(b);
}

}  // namespace plenora
