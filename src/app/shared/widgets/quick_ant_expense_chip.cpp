/*
 * Builds the ant-expense card: a titled column whose flow of chips, one per preset and then
 * "Otro", sits inside a glass card. Every chip's click calls the same tap handler, and chips()
 * keeps the same order as the flow.
 */
#include "shared/widgets/quick_ant_expense_chip.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/flow_layout.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/glass_card.h"

#include <QVBoxLayout>

namespace plenora {

QuickAntExpenseChip::QuickAntExpenseChip(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap))
{
    // The body is created without a parent and placed in the card at the end.
    auto* body = new QWidget();
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(new ThemedLabel(QStringLiteral("Gastos hormiga"), &AppTypography::labelLarge, body));
    auto* chipsBox = new QWidget(body);
    auto* flow = new platform::ui::FlowLayout(chipsBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Preset& preset : kPresets) {
        // The preset strings are UTF-8 literals with emoji and accents, hence fromUtf8.
        auto* chip = new ActionChip(QString::fromUtf8(preset.label), {}, chipsBox);
        chip->setAvatarText(QString::fromUtf8(preset.emoji));
        chips_.push_back(chip);
    }
    chips_.push_back(new ActionChip(QStringLiteral("Otro"), QStringLiteral("add"), chipsBox));
    for (QAbstractButton* chip : chips_) {
        flow->addWidget(chip);
        connect(chip, &QAbstractButton::clicked, this, [this] {
            // An empty handler is skipped rather than called.
            if (onTap_) {
                onTap_();
            }
        });
    }
    col->addWidget(chipsBox);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new GlassCard(body, {}, this));
    outer->addStretch(1);  // room left over by a taller slot stays below the card
}

}  // namespace plenora
