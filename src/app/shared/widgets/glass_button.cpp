/*
 * Draws one tappable glass of a water tracker and reports the count a tap should lead to, without
 * changing itself. A click goes through glassCountAfterTap to the owner's callback; the owner
 * answers with setCount, which retargets the two colour transitions only when this glass's filled
 * state flips. retarget picks the fill and border colours from the form, the filled state and the
 * widget's brightness. The transitions' valueChanged signals only repaint, and a palette change
 * snaps the colours to the new theme without animating.
 */
#include "shared/widgets/glass_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_loader.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <chrono>

namespace plenora {

using namespace std::chrono_literals;

// Example with count 3: tapping index 2, the last filled glass, gives 2 and empties it; index 0
// gives 1, emptying the glasses above it; index 5 gives 6, filling up to and including it.
int glassCountAfterTap(int index, int count)
{
    const bool filled = index < count;
    // Only the topmost filled glass turns itself off; with count 0 every glass is empty and a tap
    // fills up to itself.
    if (filled && count == index + 1) {
        return index;
    }
    return index + 1;
}

GlassButton::GlassButton(int index, int count, Form form, std::function<void(int)> onCount, QWidget* parent)
    : QAbstractButton(parent), index_(index), count_(count), form_(form), onCount_(std::move(onCount)),
      fill_(Qt::transparent, this, 200ms), border_(Qt::transparent, this, 200ms)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Vaso %1").arg(index + 1));
    setSizePolicy(form == Form::tile ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each animation step only schedules a repaint; paintEvent reads the transitions' current
    // values.
    connect(&fill_, &platform::ui::ColorTransition::valueChanged, this, [this] { update(); });
    connect(&border_, &platform::ui::ColorTransition::valueChanged, this, [this] { update(); });
    // The click never changes count_ here, so the glass looks the same until its owner calls
    // setCount.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onCount_) {
            onCount_(glassCountAfterTap(index_, count_));
        }
    });
    // Starts on the final colours, so a new glass does not fade in from transparent.
    retarget(false);
}

void GlassButton::setCount(int count)
{
    const bool was = isFilled();
    count_ = count;
    // A new count that leaves this glass on the same side of index_ causes no animation.
    if (was != isFilled()) {
        retarget(true);
    }
}

void GlassButton::setFilledBorderWidth(double width)
{
    filledBorder_ = width;
    update();
}

QSize GlassButton::sizeHint() const
{
    return form_ == Form::tile ? QSize(28, 28) : QSize(18, 18);
}

QSize GlassButton::minimumSizeHint() const
{
    return form_ == Form::tile ? QSize(16, 28) : QSize(18, 18);
}

void GlassButton::retarget(bool animate)
{
    const Brightness b = platform::ui::brightnessOf(this);
    QColor fill;
    QColor border;
    if (form_ == Form::tile) {
        fill = isFilled() ? AppColors::withAlpha(AppColors::mint, 0.85) : AppColors::withAlpha(AppColors::lavender, 0.2);
        border = isFilled() ? AppColors::mint : AppColors::withAlpha(AppTypography::mutedText(b), 0.25);
    } else {
        // The icon form paints only with fill_; the border simply follows the fill.
        fill = isFilled() ? AppColors::mint : AppTypography::mutedText(b);
        border = fill;
    }
    if (animate) {
        fill_.animateTo(fill);
        border_.animateTo(border);
    } else {
        fill_.setValue(fill);
        border_.setValue(border);
    }
}

void GlassButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // A theme switch jumps straight to the new colours instead of animating.
    if (event->type() == QEvent::PaletteChange) {
        retarget(false);
    }
}

void GlassButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    if (form_ == Form::icon) {
        const double s = qMin(r.width(), r.height());
        const QRectF box(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
        platform::ui::IconLoader::paint(p, box, isFilled() ? QStringLiteral("local_drink-fill") : QStringLiteral("local_drink"),
                                        fill_.value());
        return;
    }
    // Only a filled tile uses the settable width (1.2 unless set). Insetting by half the width
    // keeps the stroke inside the widget: width 2 on a 24 × 30 tile gives a 22 × 28 box.
    const double w = isFilled() ? filledBorder_ : 1.0;
    const QRectF box = r.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    p.fillPath(path, fill_.value());
    p.setPen(QPen(border_.value(), w));
    p.drawPath(path);
    const Brightness b = platform::ui::brightnessOf(this);
    // The drop is drawn at 16 × 16 in the centre over the box, in ink when filled and in muted
    // text otherwise.
    const QColor drop = isFilled() ? AppColors::ink : AppTypography::mutedText(b);
    const double s = 16;
    platform::ui::IconLoader::paint(p, QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s),
                                    QStringLiteral("water_drop"), drop, platform::ui::IconStyle::rounded);
}

}  // namespace plenora
