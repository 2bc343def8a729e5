/*
 * Lays out a habit's title and seven HabitCheckCells on a glass panel and forwards each cell's tap
 * with its day index. setValues pushes a fresh list to the cells, and tickedAt turns missing
 * entries into unticked days, so lists of any length are accepted. The row itself paints only the
 * glass fill and border, radius 16, behind its children.
 */
#include "shared/widgets/habit_week_row.h"

#include "core/theme/app_decorations.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "shared/widgets/habit_check_cell.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace plenora {

HabitWeekRow::HabitWeekRow(const QString& title, QList<bool> values, std::function<void(int, bool)> onToggle,
                           QColor color, QWidget* parent)
    : QWidget(parent), onToggle_(std::move(onToggle))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    title_ = new ThemedLabel(title, [](Brightness b) { return AppTypography::labelLarge(b); }, this);
    title_->setElideMode(Qt::ElideRight);  // a long title stays inside the panel
    column->addWidget(title_);
    column->addSpacing(12);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Stretches go only between cells, so the first and last cells touch the margins and the six
    // gaps share the spare width equally.
    for (int i = 0; i < 7; ++i) {
        if (i > 0) {
            row->addStretch(1);
        }
        auto* cell = new HabitCheckCell(tickedAt(values, i),
                                        [this, i](bool v) {
                                            if (onToggle_) {
                                                onToggle_(i, v);
                                            }
                                        },
                                        color, 36, kDayLetters[i], this);
        row->addWidget(cell);
        cells_.append(cell);
    }
    column->addLayout(row);
}

void HabitWeekRow::setValues(QList<bool> values)
{
    for (int i = 0; i < cells_.size(); ++i) {
        // setValue returns early for unchanged days, so only the days that differ animate.
        cells_[i]->setValue(tickedAt(values, i));
    }
}

void HabitWeekRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    platform::ui::paintBoxFillAndBorder(p, QRectF(rect()), AppDecorations::glass(platform::ui::brightnessOf(this), 16));
}

}  // namespace plenora
