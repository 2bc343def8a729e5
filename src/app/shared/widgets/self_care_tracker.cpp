/*
 * Builds the self-care widget in one of two layouts, chosen once in the constructor: a compact
 * single row, or a card with a title, the routine toggles, a row of glass buttons and a count
 * caption. Both layouts fill the same member pointers, so setValues updates either one, and
 * caption_ stays null in the compact layout. The widget stores no values: it passes the callbacks
 * to its toggles and glass buttons, and the owner pushes the new state back through setValues.
 */
#include "shared/widgets/self_care_tracker.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/routine_toggle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace plenora {

namespace {

// Card sizing for the routine toggles. Fields left unset keep the defaults of
// RoutineToggle::Metrics.
RoutineToggle::Metrics fullMetrics()
{
    RoutineToggle::Metrics m;
    m.iconSize = 22;
    m.checkSize = 16;
    m.height = 44;
    m.labelStyle = [](Brightness b) { return AppTypography::bodySmall(b); };
    return m;
}

// Smaller toggles for the one-row form, with shrink set and a muted 10-point label, so they sit
// beside the small glass icons.
RoutineToggle::Metrics compactMetrics()
{
    RoutineToggle::Metrics m;
    m.iconSize = 16;
    m.checkSize = 12;
    m.height = 26;
    m.radius = 8;
    m.padding = 6;
    m.shrink = true;
    m.labelStyle = [](Brightness b) {
        return AppTypography::bodySmall(b).withSize(10).withColor(AppTypography::mutedText(b));
    };
    return m;
}

}  // namespace

QString SelfCareTracker::countText(int glasses)
{
    // For example, countText(3) gives "3 / 8 vasos". The number is not clamped to the range 0..8.
    return QStringLiteral("%1 / %2 vasos").arg(glasses).arg(kGlasses);
}

SelfCareTracker::SelfCareTracker(bool morningDone, bool eveningDone, int glasses, Callbacks callbacks, bool compact,
                                 QWidget* parent)
    : QWidget(parent), compact_(compact)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const auto form = compact ? GlassButton::Form::icon : GlassButton::Form::tile;
    // Each glass button gets its index and the current count. In the card form a stretch of 1
    // splits the row width evenly among the eight; in the compact form they keep their own width.
    auto makeGlasses = [&](QWidget* holder, QHBoxLayout* row) {
        for (int i = 0; i < kGlasses; ++i) {
            auto* g = new GlassButton(i, glasses, form, callbacks.onGlassesChanged, holder);
            glasses_.push_back(g);
            row->addWidget(g, compact ? 0 : 1);
        }
    };
    // The compact form returns early, so caption_ stays null and nothing is wrapped in a
    // GlassCard.
    if (compact) {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        morning_ = new RoutineToggle(QStringLiteral("light_mode"), QStringLiteral("AM"), morningDone,
                                     callbacks.onMorningChanged, compactMetrics(), this);
        evening_ = new RoutineToggle(QStringLiteral("dark_mode"), QStringLiteral("PM"), eveningDone,
                                     callbacks.onEveningChanged, compactMetrics(), this);
        row->addWidget(morning_);
        row->addSpacing(6);
        row->addWidget(evening_);
        row->addSpacing(8);
        makeGlasses(this, row);
        // The trailing stretch keeps the row packed to the left when the widget is wider than its
        // contents.
        row->addStretch(1);
        outer->addLayout(row);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return;
    }
    auto* body = new QWidget();
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new ThemedLabel(QStringLiteral("Autocuidado"), &AppTypography::labelLarge, body));
    col->addSpacing(12);
    auto* routines = new QHBoxLayout();
    routines->setSpacing(16);
    morning_ = new RoutineToggle(QStringLiteral("light_mode"), QStringLiteral("Rutina AM"), morningDone,
                                 callbacks.onMorningChanged, fullMetrics(), body);
    evening_ = new RoutineToggle(QStringLiteral("dark_mode"), QStringLiteral("Rutina PM"), eveningDone,
                                 callbacks.onEveningChanged, fullMetrics(), body);
    routines->addWidget(morning_, 1);
    routines->addWidget(evening_, 1);
    col->addLayout(routines);
    col->addSpacing(12);
    col->addWidget(new ThemedLabel(QStringLiteral("Hidratación"), &AppTypography::bodySmall, body));
    col->addSpacing(8);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    makeGlasses(body, row);
    col->addLayout(row);
    col->addSpacing(6);
    caption_ = new ThemedLabel(countText(glasses), &AppTypography::bodySmall, body);
    col->addWidget(caption_);
    outer->addWidget(new GlassCard(body, {}, this));
    outer->addStretch(1);  // room left over by a taller slot stays below the card
}

void SelfCareTracker::setValues(bool morningDone, bool eveningDone, int glasses)
{
    morning_->setDone(morningDone);
    evening_->setDone(eveningDone);
    // Each glass receives the whole count rather than its own state, the same value the
    // constructor gives every button.
    for (GlassButton* g : glasses_) {
        g->setCount(glasses);
    }
    // caption_ is null in the compact form, which has no caption.
    if (caption_) {
        caption_->setText(countText(glasses));
    }
}

}  // namespace plenora
