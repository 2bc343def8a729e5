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
    brightness_ = b;
    // At start the style sheet goes only to the widgets it styles, so that the first screen's
    // other widgets do not pay for it; a change while the program runs restyles all at once.
    if (applied_) {
        AppTheme::apply(app_, b);
    } else {
        AppTheme::applyScoped(app_, b);
    }
    applied_ = true;
    emit brightnessChanged(b);
}

}  // namespace plenora
