/*
 * Builds the water card: a header with a mint drop and its title, a box of
 * SelfCareTracker::kGlasses tile glasses and a count caption. Every glass gets the same onChanged,
 * so a tap sends glassCountAfterTap straight to the owner; setGlasses then pushes the new count to
 * every glass and rewrites the caption.
 */
#include "shared/widgets/hydration_widget.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_loader.h"
#include "shared/widgets/glass_card.h"
#include "shared/widgets/self_care_tracker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace plenora {

HydrationWidget::HydrationWidget(int glasses, std::function<void(int)> onChanged, QWidget* parent) : QWidget(parent)
{
    auto* body = new QWidget();
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    auto* icon = new QLabel(body);
    icon->setFixedSize(18, 18);
    icon->setPixmap(platform::ui::IconLoader::pixmap(QStringLiteral("water_drop"), AppColors::mint, 18, devicePixelRatioF()));
    header->addWidget(icon);
    header->addWidget(new ThemedLabel(QStringLiteral("Agua"), &AppTypography::labelLarge, body), 1);
    col->addLayout(header);
    auto* box = new QWidget(body);
    auto* flow = new platform::ui::FlowLayout(box, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < SelfCareTracker::kGlasses; ++i) {
        // Every glass starts from the same initial count, so the first glasses count are filled.
        auto* g = new GlassButton(i, glasses, GlassButton::Form::tile, onChanged, box);
        g->setFilledBorderWidth(2);
        // The fixed 24 × 30 overrides the tile's own 28 × 28 size hint.
        g->setFixedSize(24, 30);
        glasses_.push_back(g);
        flow->addWidget(g);
    }
    col->addWidget(box);
    caption_ = new ThemedLabel(SelfCareTracker::countText(glasses), &AppTypography::bodySmall, body);
    col->addWidget(caption_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new GlassCard(body, {}, this));
}

void HydrationWidget::setGlasses(int glasses)
{
    for (GlassButton* g : glasses_) {
        g->setCount(glasses);
    }
    // The caption is rewritten on every call; the glasses animate only where their filled state
    // flipped.
    caption_->setText(SelfCareTracker::countText(glasses));
}

}  // namespace plenora
