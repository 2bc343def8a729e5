/*
 * Builds the weekly plan as a grid of day cards, each holding one cell per meal type, with the
 * cells' texts taken from the stored plan rows. MealPlanGrid creates every cell once in its
 * constructor, passes on each cell's tapped and clearRequested signals as its own, and fills the
 * cells through setRows. TwoLineText draws an entry's text in at most two lines and reports its
 * height to the layout. MealPlanCell tracks press, hover and focus to paint its highlight. On each
 * resize the grid works out how many columns fit and moves the cards only when that count changes.
 */
#include "features/meals/meal_plan_grid.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "core/theme/themed_label.h"
#include "features/meals/meal_suggestion_card.h"
#include "features/meals/meals_screen.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_button.h"
#include "shared/widgets/glass_card.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace plenora {

namespace {

// Every measuring and painting step of TwoLineText uses this one style, so the reported height and
// the drawn lines agree; it follows the widget's brightness.
platform::ui::TextStyle entryStyle(const QWidget* w) { return AppTypography::bodyMedium(platform::ui::brightnessOf(w)); }

}  // namespace

TwoLineText::TwoLineText(QWidget* parent) : QWidget(parent)
{
    // Height-for-width lets the layout give the text two lines' height only when the text wraps at
    // the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Clicks pass through to the cell underneath, so a press on the text still counts as a tap on
    // the cell.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TwoLineText::setText(const QString& text)
{
    // An unchanged text skips the geometry update and the repaint.
    if (text == text_) {
        return;
    }
    text_ = text;
    // updateGeometry makes the layout ask heightForWidth again, because the new text may need a
    // different number of lines.
    updateGeometry();
    update();
}

void TwoLineText::setMuted(bool muted)
{
    if (muted != muted_) {
        muted_ = muted;
        update();
    }
}

// Lays the text out at the given width. The first line is taken as the layout wraps it; everything
// after its end is squeezed to single spaces and cut to one line with an ellipsis. For example, a
// text that would wrap into three lines gives two, the second ending in "…". If no line is
// produced, one empty line is returned so the height never drops to zero.
QStringList TwoLineText::lines(int width) const
{
    const QFont font = entryStyle(this).font();
    const QFontMetricsF fm(font);
    QStringList out;
    QTextLayout layout(text_, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // A width of zero or less is raised to 1 so the layout and the eliding still run.
        line.setLineWidth(std::max(1, width));
        if (out.size() == 1) {
            // The second line takes the rest, cut with an ellipsis.
            const QString rest = text_.mid(line.textStart()).simplified();
            out << fm.elidedText(rest, Qt::ElideRight, std::max(1, width));
            break;
        }
        out << text_.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (out.isEmpty()) {
        out << QString();
    }
    return out;
}

int TwoLineText::heightForWidth(int width) const
{
    const QFontMetricsF fm(entryStyle(this).font());
    // One or two line spacings, rounded up to whole pixels.
    return int(std::ceil(fm.lineSpacing() * double(lines(width).size())));
}

QSize TwoLineText::sizeHint() const
{
    const QFontMetricsF fm(entryStyle(this).font());
    // The preferred size is 160 px wide and one line high; the real height comes from
    // heightForWidth.
    return {160, int(std::ceil(fm.lineSpacing()))};
}

void TwoLineText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const platform::ui::TextStyle style = entryStyle(this);
    p.setFont(style.font());
    p.setPen(muted_ ? AppTypography::mutedText(platform::ui::brightnessOf(this)) : style.color);
    const QFontMetricsF fm(style.font());
    // The first baseline sits one ascent below the top, and each further line is one line spacing
    // lower.
    double y = fm.ascent();
    for (const QString& line : lines(width())) {
        p.drawText(QPointF(0, y), line);
        y += fm.lineSpacing();
    }
}

void TwoLineText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette or style change may switch the brightness, and with it the colours, so the text
    // repaints.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        update();
    }
}

MealPlanCell::MealPlanCell(int dayIndex, QString mealType, QWidget* parent)
    : QWidget(parent), day_(dayIndex), mealType_(std::move(mealType))
{
    setObjectName(QStringLiteral("MealPlanCell"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Reached with Tab; Return, Enter or Space edits the cell.
    setFocusPolicy(Qt::TabFocus);
    // Joins the day's name, found by index in mealDayNames, with the meal type, e.g. "Lunes
    // Desayuno".
    setAccessibleName(mealDayNames().value(day_) + QStringLiteral(" ") + mealType_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 2, 6);
    row->setSpacing(4);
    auto* column = new QVBoxLayout();
    column->setSpacing(2);
    // The type label also lets the mouse through, so the whole cell except the clear button reacts
    // to a tap.
    auto* type = new ThemedLabel(mealType_, &AppTypography::labelMedium, this);
    type->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(type);
    text_ = new TwoLineText(this);
    column->addWidget(text_);
    row->addLayout(column, 1);
    clear_ = new platform::ui::IconButton(QStringLiteral("close"), QStringLiteral("Quitar"), this);
    clear_->setIconSize(18);
    clear_->setFixedSize(32, 32);
    // Removal is asked for by the entry's id; with no entry the click does nothing (the button is
    // hidden then).
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        if (entry_) {
            emit clearRequested(entry_->id());
        }
    });
    row->addWidget(clear_, 0, Qt::AlignVCenter);
    // The cell starts empty, showing the muted hint and no clear button.
    setEntry(std::nullopt);
}

QString MealPlanCell::shownText() const
{
    return entry_ ? MealsScreen::entryText(*entry_) : QStringLiteral("Toca para planificar");
}

// Every display change of the cell goes through here: the text, the muted state and the clear
// button all follow whether there is an entry.
void MealPlanCell::setEntry(std::optional<MealPlan> entry)
{
    entry_ = std::move(entry);
    text_->setText(shownText());
    text_->setMuted(!entry_);
    clear_->setVisible(entry_.has_value());
}

void MealPlanCell::mousePressEvent(QMouseEvent* event)
{
    // Only the left button arms the tap; pressed_ also deepens the highlight.
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void MealPlanCell::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs a left-button press and a release inside the cell. A release outside the cell,
    // or after another button's press, only clears the pressed look.
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped(day_, mealType_);
    }
}

void MealPlanCell::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void MealPlanCell::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void MealPlanCell::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit tapped(day_, mealType_);
        return;
    // Other keys, Tab included, go to QWidget so focus can still move on.
    default:
        QWidget::keyPressEvent(event);
    }
}

void MealPlanCell::paintEvent(QPaintEvent*)
{
    const bool focused = hasFocus();
    // With no hover, press or focus nothing is painted, leaving the card's background visible.
    if (!hovered_ && !pressed_ && !focused) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    if (hovered_ || pressed_) {
        // Hover tints at 0.18 alpha and a press at 0.35; focus adds a 2 px ring on the same
        // rounded outline.
        p.fillPath(path, AppColors::withAlpha(AppColors::lavender, pressed_ ? 0.35 : 0.18));
    }
    if (focused) {
        p.setPen(QPen(AppColors::lavender, 2));
        p.drawPath(path);
    }
}

// Cells are created day by day in mealDayNames order and, within a day, in mealTypes order, so
// cells_ holds days × types cells, e.g. 28 with four meal types.
MealPlanGrid::MealPlanGrid(const QStringList& mealTypes, QWidget* parent) : QWidget(parent), mealTypes_(mealTypes)
{
    layout_ = new QGridLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setHorizontalSpacing(12);
    layout_->setVerticalSpacing(12);
    const QStringList& days = mealDayNames();
    for (int d = 0; d < days.size(); ++d) {
        auto* inner = new QWidget();
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* title = new ThemedLabel(days[d], &AppTypography::titleMedium, inner);
        column->addWidget(title);
        column->addSpacing(4);
        for (const QString& type : mealTypes_) {
            auto* cell = new MealPlanCell(d, type, inner);
            connect(cell, &MealPlanCell::tapped, this, &MealPlanGrid::cellTapped);
            connect(cell, &MealPlanCell::clearRequested, this, &MealPlanGrid::clearRequested);
            column->addWidget(cell);
            cells_.append(cell);
        }
        column->addStretch(1);
        // Each day's column is wrapped in a GlassCard parented to the grid, and cards_ keeps the
        // cards in day order for place.
        cards_.append(new GlassCard(inner, {.padding = QMarginsF(12, 12, 12, 12), .borderRadius = 16, .shadow = true,
                                            .blur = false},
                                    this));
    }
    // Starts with one column; the first resize sets the real count.
    place(1);
}

void MealPlanGrid::setRows(const std::vector<MealPlan>& rows)
{
    for (MealPlanCell* cell : cells_) {
        // Each cell gets whatever MealsScreen::entryFor finds for its day and type; a cell for
        // which it finds nothing shows the hint again.
        cell->setEntry(MealsScreen::entryFor(rows, cell->dayIndex(), cell->mealType()));
    }
}

MealPlanCell* MealPlanGrid::cell(int dayIndex, const QString& mealType) const
{
    // A linear search over all cells; nullptr when no cell has that day and type.
    for (MealPlanCell* c : cells_) {
        if (c->dayIndex() == dayIndex && c->mealType() == mealType) {
            return c;
        }
    }
    return nullptr;
}

void MealPlanGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Counts the columns that fit with 12 px gaps as (width + gap) / (240 + gap), clamped to 1–4.
    // At 760 px this gives 772 / 252 = 3 columns; anything below 492 px gets one.
    const int columns = std::clamp((width() + layout_->horizontalSpacing()) / (kCardMinWidth + layout_->horizontalSpacing()), 1, 4);
    // The cards are moved only when the count changes, not on every resize.
    if (columns != columns_) {
        place(columns);
    }
}

// Takes every card out of the layout and adds it back row by row, card i going to row i / columns
// and column i % columns. With 3 columns, Sunday (i = 6) lands on row 2, column 0.
void MealPlanGrid::place(int columns)
{
    columns_ = columns;
    for (GlassCard* card : cards_) {
        layout_->removeWidget(card);
    }
    for (int i = 0; i < cards_.size(); ++i) {
        layout_->addWidget(cards_[i], i / columns, i % columns);
    }
    // Only the used columns stretch; the rest of the four possible columns are reset to 0 so a
    // narrower placement leaves no empty stretching columns.
    for (int c = 0; c < 4; ++c) {
        layout_->setColumnStretch(c, c < columns ? 1 : 0);
    }
}

}  // namespace plenora
