/*
 * Builds the dashboard's skincare card: a header with a lavender spa icon and the title, then the
 * AM and PM routine toggles stacked in a column. Everything is wrapped in a GlassCard that fills
 * the widget. The callbacks go straight to the toggles, and setValues only pushes new done states
 * into them.
 */
#include "shared/widgets/skincare_widget.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/icon_loader.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/routine_toggle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace plenora {

namespace {

// One routine line: icon 16, label at 12 points, a spacer and the check when done.
RoutineToggle::Metrics chipMetrics()
{
    RoutineToggle::Metrics m;
    m.iconSize = 16;
    m.checkSize = 16;
    m.height = 34;
    m.radius = 10;
    m.padding = 10;
    m.labelStyle = [](Brightness b) { return AppTypography::bodySmall(b).withSize(12); };
    return m;
}

}  // namespace

SkincareWidget::SkincareWidget(bool morningDone, bool eveningDone, std::function<void(bool)> onMorningChanged,
                               std::function<void(bool)> onEveningChanged, QWidget* parent)
    : QWidget(parent)
{
    // The body is created without a parent and is handed to the GlassCard built at the end.
    auto* body = new QWidget();
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    auto* icon = new QLabel(body);
    icon->setFixedSize(18, 18);
    // The icon is drawn once, as an 18-pixel pixmap at the device pixel ratio this widget has at
    // construction.
    icon->setPixmap(platform::ui::IconLoader::pixmap(QStringLiteral("spa"), AppColors::lavender, 18, devicePixelRatioF()));
    header->addWidget(icon);
    // The stretch of 1 lets the title take the remaining width while the icon keeps its fixed 18
    // by 18.
    header->addWidget(new ThemedLabel(QStringLiteral("Skincare"), &AppTypography::labelLarge, body), 1);
    col->addLayout(header);
    col->addSpacing(4);
    // The callbacks are moved into the toggles' constructors; this widget keeps no copy.
    morning_ = new RoutineToggle(QStringLiteral("light_mode"), QStringLiteral("AM"), morningDone,
                                 std::move(onMorningChanged), chipMetrics(), body);
    evening_ = new RoutineToggle(QStringLiteral("dark_mode"), QStringLiteral("PM"), eveningDone,
                                 std::move(onEveningChanged), chipMetrics(), body);
    col->addWidget(morning_);
    col->addWidget(evening_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new GlassCard(body, {}, this));
}

void SkincareWidget::setValues(bool morningDone, bool eveningDone)
{
    morning_->setDone(morningDone);
    evening_->setDone(eveningDone);
}

}  // namespace plenora
