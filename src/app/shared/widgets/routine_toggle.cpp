/*
 * Implements a checkable button whose checked state belongs to its user. A click does not flip it
 * but reports the opposite state through onChanged, and setDone applies the answer. Press and
 * release animate a highlight value that paint lays over the background in lavender. The width
 * from sizeHint depends on the checked state and the font, so a change to either refreshes the
 * geometry.
 */
#include "shared/widgets/routine_toggle.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_typography.h"
#include "platform/ui/brightness.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/text_line.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <chrono>
#include <cmath>

namespace plenora {

using namespace std::chrono_literals;

RoutineToggle::RoutineToggle(const QString& icon, const QString& label, bool done, std::function<void(bool)> onChanged,
                             Metrics metrics, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), onChanged_(std::move(onChanged)), metrics_(std::move(metrics)),
      highlight_(0, this, 200ms)
{
    // Without a label style, sizeHint and paint would call an empty function, so bodySmall is the
    // default.
    if (!metrics_.labelStyle) {
        metrics_.labelStyle = [](Brightness b) { return AppTypography::bodySmall(b); };
    }
    setCheckable(true);
    setChecked(done);
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // A shrinking toggle keeps its content width; the others take the width of their slot.
    setSizePolicy(metrics_.shrink ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&highlight_, &platform::ui::ValueTransition::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::pressed, this, [this] { highlight_.animateTo(1); });
    connect(this, &QAbstractButton::released, this, [this] { highlight_.animateTo(0); });
    // nextCheckState does nothing, so isChecked is still the shown state here and the handler
    // receives its opposite.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onChanged_) {
            onChanged_(!isChecked());
        }
    });
}

void RoutineToggle::setDone(bool done)
{
    if (done != isChecked()) {
        setChecked(done);
        // The hint grows or shrinks by the check circle and its gap.
        updateGeometry();
        update();
    }
}

QColor RoutineToggle::shownBackground() const
{
    return isChecked() ? AppColors::withAlpha(AppColors::lavender, 0.45)
                       : AppColors::glassOverlay(platform::ui::brightnessOf(this));
}

QSize RoutineToggle::sizeHint() const
{
    const QFontMetricsF fm(metrics_.labelStyle(platform::ui::brightnessOf(this)).font());
    // With the defaults and a label 80 wide: 24 + 22 + 6 + 80 = 132, plus 6 + 16 = 154 when done.
    const double w = metrics_.padding * 2 + metrics_.iconSize + 6 + fm.horizontalAdvance(text()) +
                     (isChecked() ? 6 + metrics_.checkSize : 0);
    return QSize(int(std::ceil(w)), int(metrics_.height));
}

QSize RoutineToggle::minimumSizeHint() const
{
    // An expanding toggle may narrow to its padding and icon, 46 with the defaults, which leaves
    // the label no room.
    return metrics_.shrink ? sizeHint() : QSize(int(metrics_.padding * 2 + metrics_.iconSize), int(metrics_.height));
}

void RoutineToggle::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // A palette change can switch the brightness and with it the label style and font, and either
    // can change the width.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

void RoutineToggle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = platform::ui::brightnessOf(this);
    const QRectF r = QRectF(rect());
    QPainterPath path;
    path.addRoundedRect(r, metrics_.radius, metrics_.radius);
    p.fillPath(path, shownBackground());
    // The overlay reaches a quarter alpha at full press and is skipped while released.
    if (highlight_.value() > 0) {
        p.fillPath(path, AppColors::withAlpha(AppColors::lavender, 0.25 * highlight_.value()));
    }
    const bool done = isChecked();
    const double cy = r.center().y();
    double x = metrics_.padding;
    platform::ui::IconLoader::paint(p, QRectF(x, cy - metrics_.iconSize / 2, metrics_.iconSize, metrics_.iconSize), icon_,
                                    done ? AppColors::ink : AppTypography::mutedText(b));
    x += metrics_.iconSize + 6;
    const double checkSpace = done ? metrics_.checkSize + 6 : 0;
    // Clamped at 0, so a toggle narrower than its icon and check gets an empty label box rather
    // than a negative one.
    const double labelWidth = std::max(0.0, r.width() - metrics_.padding - checkSpace - x);
    platform::ui::paintTextLine(p, QRectF(x, 0, labelWidth, r.height()), text(), metrics_.labelStyle(b),
                                Qt::AlignLeft, true);
    if (done) {
        // The check sits against the right padding, in the room that labelWidth left for it.
        const double cx = r.width() - metrics_.padding - metrics_.checkSize;
        platform::ui::IconLoader::paint(p, QRectF(cx, cy - metrics_.checkSize / 2, metrics_.checkSize, metrics_.checkSize),
                                        QStringLiteral("check_circle"), AppColors::mint);
    }
}

}  // namespace plenora
