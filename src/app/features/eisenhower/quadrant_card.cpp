/*
 * Builds and paints one quadrant card. The constructor stacks three parts: a fixed-height title
 * band, a scrolling column of task labels and a centred add button, then fills the column through
 * setTasks. setTasks keeps labels_ in step with the task list by adding or deleting labels at the
 * end and rewriting every text; shownLines reads those texts back. paintEvent draws behind the
 * children: a rounded glass fill, the top kBandHeight pixels tinted with the card colour, and a
 * one-pixel border.
 */
#include "features/eisenhower/quadrant_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_decorations.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/scroll_column.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace plenora {

namespace {

constexpr double kRadius = 20;
// Shared by the title label's height and the tinted strip that paintEvent fills, so the two stay
// aligned.
constexpr int kBandHeight = 40;

}  // namespace

QuadrantCard::QuadrantCard(const QString& title, const QColor& color, const QStringList& tasks,
                           std::function<void()> onAdd, QWidget* parent)
    : QWidget(parent), title_(title), color_(color), onAdd_(std::move(onAdd))
{
    setObjectName(QStringLiteral("QuadrantCard"));
    auto* column = new QVBoxLayout(this);
    // No top margin keeps the band flush with the card's top edge, where paintEvent tints it.
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(4);

    auto* band = new ThemedLabel(title, &AppTypography::titleMedium);
    band->setAlignment(Qt::AlignCenter);
    band->setFixedHeight(kBandHeight);
    column->addWidget(band);

    const ScrollColumn lines = makeScrollColumn(QMargins(12, 4, 12, 4), 4);
    lines_ = lines.page;
    linesLayout_ = lines.column;
    // The trailing stretch packs task lines at the top; setTasks inserts at count() - 1, so the
    // stretch must stay last.
    linesLayout_->addStretch(1);
    column->addWidget(lines.scroll, 1);

    add_ = new platform::ui::IconButton(QStringLiteral("add"), QStringLiteral("Añadir"));
    add_->setObjectName(QStringLiteral("quadrantAdd"));
    add_->setIconSize(20);
    // The guard matters because calling an empty std::function throws std::bad_function_call.
    connect(add_, &QAbstractButton::clicked, this, [this] {
        if (onAdd_) {
            onAdd_();
        }
    });
    column->addWidget(add_, 0, Qt::AlignHCenter);

    // Runs last, because setTasks writes into lines_ and linesLayout_.
    setTasks(tasks);
}

void QuadrantCard::setTasks(const QStringList& tasks)
{
    // Tasks are only ever appended: new lines go below the ones shown.
    for (qsizetype i = labels_.size(); i < tasks.size(); ++i) {
        auto* line = new ThemedLabel(QStringLiteral("· ") + tasks[i], &AppTypography::bodyMedium, lines_);
        line->setWordWrap(true);
        // With two labels and the stretch, count() is 3, so the new label goes in at index 2, just
        // above the stretch.
        linesLayout_->insertWidget(linesLayout_->count() - 1, line);
        labels_.append(line);
    }
    // Surplus labels go from the end: with 3 labels and a 1-item list, two are deleted, and each
    // deleted widget leaves its layout.
    while (labels_.size() > tasks.size()) {
        delete labels_.takeLast();
    }
    // Every text is rewritten, so a changed task at a kept position shows its new wording on the
    // reused label.
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        labels_[i]->setText(QStringLiteral("· ") + tasks[i]);
    }
}

QStringList QuadrantCard::shownLines() const
{
    QStringList out;
    for (const QLabel* l : labels_) {
        out << l->text();
    }
    return out;
}

void QuadrantCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    // The half-pixel inset keeps the one-pixel border stroke inside the widget instead of clipped
    // at its edges.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, kRadius, kRadius);
    p.fillPath(shape, AppColors::glassOverlay(b));
    p.save();
    // Clipping to the rounded shape rounds the band's top corners; restore drops the clip before
    // the border is stroked.
    p.setClipPath(shape);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), kBandHeight), AppColors::withAlpha(color_, 0.5));
    p.restore();
    p.setPen(QPen(AppColors::glassBorder(b), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

}  // namespace plenora
