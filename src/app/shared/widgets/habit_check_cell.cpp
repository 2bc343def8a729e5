/*
 * Draws one day's tick box with its letter below and reports the opposite flag when tapped,
 * leaving the change to its owner. Four transitions, fill, border colour, border width and check
 * scale, hold what is drawn; retarget sets their targets from the checked flag, the cell's colour
 * and the theme brightness, and their valueChanged signals repaint. nextCheckState does nothing,
 * so a click leaves the flag alone and only setValue moves it, with animation. The size hint and
 * painting measure the letter in the same style.
 */
#include "shared/widgets/habit_check_cell.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/box_decoration.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/text_line.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace plenora {

namespace {
// Shared by sizeHint and paintEvent so the measured and painted letter agree.
TextStyle letterStyle(Brightness b)
{
    return AppTypography::labelMedium(b).withSize(10);
}
}  // namespace

HabitCheckCell::HabitCheckCell(bool checked, std::function<void(bool)> onChanged, QColor color, double size,
                               const QString& label, QWidget* parent)
    : QAbstractButton(parent), onChanged_(std::move(onChanged)), color_(color), size_(size), fill_(Qt::transparent, this),
      border_(Qt::transparent, this), borderWidth_(1, this), checkScale_(checked ? 1 : 0, this)
{
    setCheckable(true);
    // The flag must be set before retarget reads it below.
    setChecked(checked);
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (auto* t : {&fill_, &border_}) {
        connect(t, &platform::ui::ColorTransition::valueChanged, this, [this] { update(); });
    }
    connect(&borderWidth_, &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
    connect(&checkScale_, &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
    // nextCheckState is empty, so the flag is still the shown one here and its negation is the
    // requested value.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A light haptic tick has no counterpart on the desktop.
        if (onChanged_) {
            onChanged_(!isChecked());
        }
    });
    retarget(false);
}

void HabitCheckCell::setValue(bool checked)
{
    // Setting the shown flag again restarts no animation.
    if (checked == isChecked()) {
        return;
    }
    setChecked(checked);
    retarget(true);
}

void HabitCheckCell::retarget(bool animate)
{
    const Brightness b = platform::ui::brightnessOf(this);
    const bool on = isChecked();
    const QColor fill = on ? AppColors::withAlpha(color_, 0.75) : AppColors::glassOverlay(b);
    const QColor border = on ? color_ : AppColors::glassBorder(b);
    // A ticked box gets a border of 1.5 against 1 for an unticked one.
    const double width = on ? 1.5 : 1.0;
    if (animate) {
        fill_.animateTo(fill);
        border_.animateTo(border);
        borderWidth_.animateTo(width);
        checkScale_.animateTo(on ? 1 : 0);
    } else {
        fill_.setValue(fill);
        border_.setValue(border);
        borderWidth_.setValue(width);
        checkScale_.setValue(on ? 1 : 0);
    }
}

void HabitCheckCell::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // Skipped while the fill, border or check transitions run, so a theme change during a tick
    // keeps that animation's targets.
    if (event->type() == QEvent::PaletteChange && !isAnimating()) {
        retarget(false);  // the unticked look follows the theme
    }
}

QSize HabitCheckCell::sizeHint() const
{
    const auto line = platform::ui::measureTextLine(text(), letterStyle(platform::ui::brightnessOf(this)));
    // Example: size 36 and a letter measuring 8 × 13 give 36 wide (the wider of box and letter)
    // and 36 + 4 + 13 = 53 tall.
    const int s = static_cast<int>(std::ceil(size_));
    return QSize(std::max(s, static_cast<int>(std::ceil(line.width))), s + 4 + static_cast<int>(std::ceil(line.height)));
}

void HabitCheckCell::paintEvent(QPaintEvent*)
{
    const Brightness b = platform::ui::brightnessOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is centred across the width and sits at the top, whatever size the layout gives.
    const QRectF box((width() - size_) / 2, 0, size_, size_);
    platform::ui::BoxDecoration d;
    d.color = fill_.value();
    d.borderColor = border_.value();
    d.borderWidth = borderWidth_.value();
    d.borderRadius = kRadius;
    platform::ui::paintBoxFillAndBorder(p, box, d);
    // The focus ring runs 2 px outside the box with its corner radius grown to match.
    if (hasFocus()) {
        QPen focus(AppColors::lavender, 2);
        p.setPen(focus);
        p.setBrush(Qt::NoBrush);
        p.drawPath(platform::ui::roundedRectPath(box.adjusted(-2, -2, 2, 2), kRadius + 2));
    }
    // The mark grows from nothing to 19.8: at scale 0.5 it is 9.9 wide. Below half a pixel nothing
    // is drawn, so an unticked cell paints no mark.
    const double s = kCheckSize * checkScale_.value();
    if (s > 0.5) {
        const QRectF mark(box.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
        platform::ui::IconLoader::paint(p, mark, QStringLiteral("check"), AppColors::ink);
    }
    const auto line = platform::ui::measureTextLine(text(), letterStyle(b));
    // The letter sits 4 px below the box, centred across the full width.
    platform::ui::paintTextLine(p, QRectF(0, size_ + 4, width(), line.height), text(), letterStyle(b), Qt::AlignHCenter);
}

}  // namespace plenora
