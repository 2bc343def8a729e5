/*
 * Shows the "Recetas para ti" card with one chip per term from mealRecommendationsProvider, and
 * hands a clicked chip's term to the callback. The constructor builds the card hidden and listens
 * to the provider. Each new value goes through showTerms, which rebuilds all the chips and shows
 * the card only when there are terms.
 */
#include "features/meals/meal_recommendations.h"

#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/recommendations/user_learning_service.h"
#include "platform/ui/flow_layout.h"
#include "shared/widgets/action_chip.h"
#include "shared/widgets/glass_card.h"

#include <QVBoxLayout>

namespace plenora {

MealRecommendations::MealRecommendations(platform::ProviderContainer& container,
                                         std::function<void(const QString&)> onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect))
{
    auto* inner = new QWidget();
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new ThemedLabel(QStringLiteral("Recetas para ti"), &AppTypography::titleMedium));
    column->addWidget(new ThemedLabel(QStringLiteral("Según lo que sueles buscar"), &AppTypography::bodySmall));
    column->addSpacing(8);
    chipBox_ = new QWidget();
    auto* flow = new platform::ui::FlowLayout(chipBox_, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chipBox_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new GlassCard(inner, {.borderRadius = 16, .shadow = true, .blur = false}));
    setVisible(false);

    // A value that holds no data, whether still loading or failed, is treated as an empty list,
    // which hides the card.
    container.listen(
        mealRecommendationsProvider, this,
        [this](const AsyncValue<QStringList>& value) { showTerms(value.hasValue() ? value.value() : QStringList()); },
        true);
}

void MealRecommendations::showTerms(const QStringList& terms)
{
    terms_ = terms;
    // Old chips are hidden at once, and deleteLater defers their deletion to the event loop so a
    // chip still handling an event is not destroyed during it.
    for (ActionChip* chip : chips_) {
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    for (const QString& term : terms) {
        auto* chip = new ActionChip(term, QString(), chipBox_);
        // The term is captured by value so each chip keeps its own term; with no callback a click
        // does nothing.
        connect(chip, &QAbstractButton::clicked, this, [this, term] {
            if (onSelect_) {
                onSelect_(term);
            }
        });
        chipBox_->layout()->addWidget(chip);
        chips_.append(chip);
    }
    setVisible(!terms.isEmpty());
}

}  // namespace plenora
