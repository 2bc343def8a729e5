#include "core/theme/theme_controller.h"

#include "core/theme/app_theme.h"
#include "platform/ui/cross_fade.h"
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
    // A change while the program runs blends from the old look into the new one.
    if (applied_) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isWindow() && !w->testAttribute(Qt::WA_DontShowOnScreen)) {
                platform::ui::CrossFade::start(w, kSwitchDuration);
            }
        }
    }
    applied_ = true;
    brightness_ = b;
    AppTheme::apply(app_, b);
    emit brightnessChanged(b);
}

}  // namespace plenora
